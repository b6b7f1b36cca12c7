// settings.conf as pcmanfm-qt's QSettings writes it (Qt 5): escapes read back as the text they
// stand for, and one line changed with every other kept.
#include "platform/desktop/QtIniText.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

struct ValueCase {
    const char* line;
    const char* value;
};

TEST(QtIniTextTest, ValuesReadAsQtWroteThem) {
    const ValueCase cases[] = {
        {"Wallpaper=/home/u/a.png", "/home/u/a.png"},
        {"Wallpaper = /home/u/a.png ", "/home/u/a.png"},
        // Quoted for the comma; \x and the hex code of each UTF-16 unit beyond ASCII.
        {R"(Wallpaper="/tmp/a b,c;\x416=/x \"q\".png")", "/tmp/a b,c;Ж=/x \"q\".png"},
        // A digit after an escape is escaped too, or it would be read as part of the code.
        {R"(Wallpaper=/\x416\x31.png)", "/Ж1.png"},
        // A surrogate pair: one character.
        {R"(Wallpaper=/\xd83d\xde00.png)", "/\xF0\x9F\x98\x80.png"},
        {R"(Wallpaper="C:\\w\tx")", "C:\\w\tx"},
        {"Wallpaper=", ""},
    };
    for (const ValueCase& c : cases) {
        const std::string text =
            std::string("[Other]\nWallpaper=no\n\n[Desktop]\n") + c.line + "\n";
        EXPECT_EQ(QtIniValue(text, "Desktop", "Wallpaper"), c.value) << c.line;
    }
    EXPECT_EQ(QtIniValue("[Desktop]\nWallpaperMode=tile\n", "Desktop", "Wallpaper"), std::nullopt);
    EXPECT_EQ(QtIniValue("[Other]\nWallpaper=x\n", "Desktop", "Wallpaper"), std::nullopt);
}

struct WriteCase {
    const char* before;
    const char* after;
};

TEST(QtIniTextTest, OneValueIsSetAndEveryOtherLineKept) {
    const WriteCase cases[] = {
        {"[Behavior]\nA=1\n\n[Desktop]\nBgColor=#000000\nWallpaperMode=none\nX=@Size(3 1)\n\n"
         "[Window]\nWallpaperMode=keep\n",
         "[Behavior]\nA=1\n\n[Desktop]\nBgColor=#000000\nWallpaperMode=tile\nX=@Size(3 1)\n\n"
         "[Window]\nWallpaperMode=keep\n"},
        // Missing from its group: after the group's last key.
        {"[Desktop]\nBgColor=#000000\n\n[Window]\nA=1\n",
         "[Desktop]\nBgColor=#000000\nWallpaperMode=tile\n\n[Window]\nA=1\n"},
        {"[Window]\nA=1\n", "[Window]\nA=1\n\n[Desktop]\nWallpaperMode=tile\n"},
        {"", "[Desktop]\nWallpaperMode=tile\n"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(WithQtIniValue(c.before, "Desktop", "WallpaperMode", "tile"), c.after)
            << c.before;
    }
}

}  // namespace
}  // namespace lumora
