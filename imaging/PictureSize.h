#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ErrorKind.h"

namespace lumora {

// Width x height of a picture, a canvas or a screen, in whole pixels.
struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Pictures larger than this are refused before anything is allocated: a damaged header must not
// make us reserve gigabytes.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// Throws Error naming whose size it is (one of the ...SizeSubject kinds and its arguments) when
// w x h is not a picture we take: a side below 1, or more than kMaxPicturePixels in all.
void CheckPictureSize(std::int64_t width, std::int64_t height, ErrorKind subject,
                      std::vector<std::string> subjectArguments = {});
// The same for a file, whose name is only spelled out when the size is refused.
void CheckFilePictureSize(std::int64_t width, std::int64_t height,
                          const std::filesystem::path& file);

}  // namespace lumora
