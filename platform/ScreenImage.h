#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace lumora {

// Leaves the values a vector grows by unset (resize), where the standard allocator would set each
// to zero: a screen's composer writes every pixel once, and clearing megabytes first doubled its
// cost.
template <class T>
struct UnsetOnGrowth : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetOnGrowth<U>;
    };
    UnsetOnGrowth() = default;
    template <class U>
    explicit UnsetOnGrowth(const UnsetOnGrowth<U>&) noexcept {}

    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        if constexpr (sizeof...(Arguments) == 0) {
            ::new (static_cast<void*>(at)) U;
        } else {
            ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
        }
    }
};

using ScreenPixels = std::vector<std::uint32_t, UnsetOnGrowth<std::uint32_t>>;

// A whole screen's picture for desktops the program paints itself: 0x00RRGGBB per pixel, rows
// top-down, width * height pixels. Imaging composes it, the desktop bridge shows it.
struct ScreenImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    ScreenPixels pixels;
};

// Pixels a composer paints in place, every one of them: a whole image, a monitor's rectangle of a
// larger one, or the memory a display server reads them from, which spares copying megabytes.
struct ScreenArea {
    std::uint32_t* pixels = nullptr;  // the top-left pixel
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;  // pixels from the start of one row to the next

    std::uint32_t* Row(std::int32_t y) const { return pixels + std::size_t(y) * stride; }
    // The rectangle of this size whose top-left pixel is (x, y) of this area.
    ScreenArea Part(std::int32_t x, std::int32_t y, std::int32_t partWidth,
                    std::int32_t partHeight) const {
        return {Row(y) + x, partWidth, partHeight, stride};
    }
};

inline ScreenArea WholeArea(ScreenImage& image) {
    return {image.pixels.data(), image.width, image.height, std::size_t(image.width)};
}

}  // namespace lumora
