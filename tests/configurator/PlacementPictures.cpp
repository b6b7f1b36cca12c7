// A tool, not a test: draws the pictures of the README's table of placements, docs/images/
// placement-{centre,tile,stretch,best}.png. A 4:3 landscape drawn here is placed on a 16:10 screen
// by the code that paints the wallpaper (ComposeScreen, and ComposeBest for «Лучший вид»).
// Run build/tests/placement_pictures docs/images.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "imaging/BestComposition.h"
#include "imaging/ScreenComposition.h"

namespace {

namespace fs = std::filesystem;
using lumora::WallpaperPlacement;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// A landscape under the sun, 120 × 90 (drawn in 160 × 120 units): its shape and its frame show how
// each placement treats it, and a tile of that size repeats two and a half times across the screen.
QImage Landscape() {
    QImage image(120, 90, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(0.75, 0.75);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(0x4a, 0x9e, 0xe0));
    sky.setColorAt(1, QColor(0xc8, 0xe8, 0xfa));
    painter.fillRect(QRectF(0, 0, 160, 120), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xd2, 0x3f));
    painter.drawEllipse(QPointF(118, 32), 15, 15);
    QPainterPath far;
    far.moveTo(0, 120);
    far.lineTo(0, 80);
    far.lineTo(45, 48);
    far.lineTo(80, 78);
    far.lineTo(105, 62);
    far.lineTo(160, 92);
    far.lineTo(160, 120);
    painter.fillPath(far, QColor(0x3c, 0x8d, 0x4a));
    painter.fillRect(QRectF(0, 100, 160, 20), QColor(0x2e, 0x6e, 0x3a));
    // A frame, so that where the picture ends shows on every placement.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xe8, 0x55, 0x2d), 4));
    painter.drawRect(QRectF(2, 2, 156, 116));
    painter.end();
    return image;
}

void WritePng(const lumora::ScreenImage& screen, const fs::path& file) {
    QImage image(screen.width, screen.height, QImage::Format_RGB32);
    for (int y = 0; y < screen.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < screen.width; ++x) {
            row[x] = 0xff000000u | screen.pixels[std::size_t(y) * std::size_t(screen.width) + x];
        }
    }
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: placement_pictures FOLDER\n", stderr);
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        const fs::path work = fs::temp_directory_path() / "lumora-placement-pictures";
        fs::create_directories(work);
        fs::create_directories(folder);
        const fs::path picture = work / "landscape.bmp";
        if (!Landscape().save(QString::fromStdString(picture.string()), "BMP")) {
            throw std::runtime_error("cannot write " + picture.string());
        }
        const auto place = [&](const fs::path& source, WallpaperPlacement placement) {
            return lumora::ComposeScreen(source, placement, kScreenWidth, kScreenHeight);
        };
        WritePng(place(picture, WallpaperPlacement::Centred), folder / "placement-centre.png");
        WritePng(place(picture, WallpaperPlacement::Tiled), folder / "placement-tile.png");
        WritePng(place(picture, WallpaperPlacement::Stretched), folder / "placement-stretch.png");
        // «Лучший вид»: composed for the screen's size, then shown centred, as a step does.
        const fs::path best = work / "best.bmp";
        lumora::ComposeBest(picture, lumora::PictureType::Bitmap,
                            lumora::PictureSize{kScreenWidth, kScreenHeight}, best);
        WritePng(place(best, WallpaperPlacement::Centred), folder / "placement-best.png");
        fs::remove_all(work);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "placement_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
