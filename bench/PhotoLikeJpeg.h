#pragma once

#include <filesystem>

namespace lumora::bench {

// Writes a JPEG (quality 90) of smooth shapes, edges, texture and sensor-like noise: it compresses
// and decodes like a photograph. The same size always gives the same file.
void WritePhotoLikeJpeg(const std::filesystem::path& path, int width, int height);

}  // namespace lumora::bench
