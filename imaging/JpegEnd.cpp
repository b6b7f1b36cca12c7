#include "imaging/JpegEnd.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumora {

namespace {

// Room for the trailers cameras leave after the marker (padding, a few maker records); a
// truncation is found whatever the file's size.
constexpr long kTailBytes = 4096;

}  // namespace

bool EndsWithEndOfImage(std::FILE* file) {
    std::array<std::uint8_t, kTailBytes> tail{};
    // Nearly every file ends with the marker itself: two bytes settle it.
    if (std::fseek(file, -2, SEEK_END) == 0 && std::fread(tail.data(), 1, 2, file) == 2 &&
        tail[0] == 0xFF && tail[1] == 0xD9) {
        return true;
    }
    // A file shorter than the window is read from its start.
    if (std::fseek(file, -kTailBytes, SEEK_END) != 0 && std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    const std::size_t read = std::fread(tail.data(), 1, tail.size(), file);
    const std::uint8_t marker[] = {0xFF, 0xD9};
    return std::search(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(read),
                       std::begin(marker),
                       std::end(marker)) != tail.begin() + static_cast<std::ptrdiff_t>(read);
}

}  // namespace lumora
