/*
 * Builds every fuzz target's seeds in memory and writes them into one folder per target. Picture
 * seeds come from BmpSeeds and JpegSeeds and go under both the size and the decode target of their
 * format. Text, registry, resolution and JSON seeds are written inline here, and Legacy turns
 * source text into Windows-1251 bytes. Add copies each seed once for every target name it is
 * given, replacing the target the seed held.
 */
#include "fuzz/SeedCorpus.h"

#include <fstream>
#include <stdexcept>

#include "common/TextLines.h"
#include "platform/TextEncoding.h"

namespace lumora::fuzz {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Windows-1251 bytes of UTF-8 text written in the source.
std::string Legacy(std::string_view utf8) {
    // value() ends in an exception when the conversion gives nothing, which lumora_fuzz_seeds
    // reports as an error; these texts hold only Cyrillic and ASCII.
    return Utf8ToWindows1251(utf8).value();
}

// The copies are grouped by target: every seed of `more` goes in under the first name before any
// goes under the second.
void Add(std::vector<Seed>& seeds, std::vector<Seed> more, std::initializer_list<const char*> to) {
    for (const char* target : to) {
        for (const Seed& seed : more) {
            seeds.push_back({target, seed.name, seed.bytes});
        }
    }
}

}  // namespace

std::vector<Seed> SeedCorpus() {
    std::vector<Seed> seeds;
    Add(seeds, BmpSeeds(), {"bmp_size", "bmp_decode"});
    Add(seeds, JpegSeeds(), {"jpeg_size", "jpeg_decode"});

    // Line ends of every kind, both encodings, characters outside Windows-1251.
    Add(seeds,
        {{"", "cp1251.txt", Legacy("Обои на неделю\r\nC:\\Картинки\\море.jpg|C\r\n")},
         {"", "utf8-bom.txt", std::string(kBom) + "日本\r\nÆble|N\nlast line"},
         {"", "mixed-ends.txt", "one\rtwo\n\nthree\r\n\r\nfour"},
         {"", "utf16le.txt", "\xFF\xFE" + Utf8ToUtf16Le("Юникод 😀\r\n")}},
        {"text_lines"});
    // The seeds cover an active line alone, signed indices (+7, -1), a delete mark in each
    // encoding, and pending entries after the mark.
    Add(seeds,
        {{"", "active.ini", "active=3\r\n"},
         {"", "delete-mark.ini", "active=12\r\ndelete file\r\n/pictures/SEA.bmp\r\n"},
         {"", "delete-mark-utf8.ini",
          std::string(kBom) + "active=+7\r\ndelete file\r\n/картинки/日本.lumora2.BMP\r\n"},
         {"", "cp1251.ini", Legacy("active=-1\r\ndelete file\r\n/Картинки/море.bmp")},
         {"", "pending.ini",
          "active=2\r\ndelete file\r\n/p/A.bmp\r\npending file\r\n/p/B.lumora.bmp\r\n"
          "pending file\r\n/p/C.bmp\r\n"}},
        {"state_file"});
    // Lines of path, letter and size, including an empty letter ("||0") and a line that ends after
    // the letter.
    Add(seeds,
        {{"", "list.iml", "/pictures/sea.jpg|B|1920x1080\r\n/pictures/forest.bmp|N|0\r\n"},
         {"", "windows.iml", Legacy("C:\\Картинки\\море.jpg|C|800x600\r\nD:\\a.bmp||0\r\n")},
         {"", "utf8-bom.iml", std::string(kBom) + "/日本/富士.jpg|S|640x480\r\n/x.jpg|\r\n"}},
        {"list_file"});
    // The last seed adds a non-ASCII letter, a line with no bar and a line with an empty path.
    Add(seeds,
        {{"", "schedule.ini", "/pictures/sea.jpg|C\r\n/pictures/forest.bmp|N\r\n/p/x.jpg|B\r\n"},
         {"", "cp1251.ini", Legacy("/Картинки/море.jpg|S\r\n/Картинки/лес.bmp|B\r\n")},
         {"", "utf8-bom.ini", std::string(kBom) + "/日本/富士.jpg|Ж\r\nno bar\r\n|C\r\n"}},
        {"schedule_file"});

    // One export, reused in three encodings, holds comments, value and key deletions, an escaped
    // default value, a dword, and hex(2) and hex(1) data with a continued line.
    const std::string reg =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; settings\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Brenvik\\Lumora]\r\n"
        "\"Resolution1\"=\"1024\"\r\n"
        "@=\"de\\\\fault \\\"quoted\\\"\"\r\n"
        "\"Count\"=dword:0000001f\r\n"
        "\"Path\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,\\\r\n"
        "  74,00,25,00,00,00\r\n"
        "\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
        "\"Old\"=-\r\n"
        "\r\n"
        "[-HKEY_CURRENT_USER\\Control Panel\\Desktop\\Gone]\r\n"
        "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
        "\"Wallpaper\"=\"C:\\\\Картинки\\\\море.bmp\"\r\n";
    Add(seeds,
        {{"", "utf8.reg", reg},
         {"", "utf8-bom.reg", std::string(kBom) + reg},
         {"", "utf16le.reg", "\xFF\xFE" + Utf8ToUtf16Le(reg)},
         {"", "regedit4.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n@=\"x\"\n"}},
        {"reg_file"});

    using namespace std::string_literals;
    // The std::string literal keeps the zero byte inside the text; CheckStoredResolution splits
    // there into width and height, and a plain literal would stop at the first part.
    Add(seeds,
        {{"", "1024x768",
          "1024\0"s
          "768"},
         {"", "signs",
          "+640\0"s
          "-480"}},
        {"stored_resolution"});
    // The display value here is width and height with a comma between them.
    Add(seeds, {{"", "1024x768", "1024,768"}, {"", "1920x1080", "1920,1080"}},
        {"display_resolution"});
    // swaymsg -t get_outputs -r: two outputs, one turned and scaled, one switched off; escapes,
    // exponents, nesting and every kind of value on the way.
    Add(seeds,
        {{"", "two-outputs.json",
          R"([{"id": 3, "name": "DP-1", "active": true, "scale": 1.5, "transform": "normal",
  "rect": {"x": 0, "y": 0, "width": 1707, "height": 960},
  "current_mode": {"width": 2560, "height": 1440, "refresh": 59951},
  "modes": [{"width": 2560, "height": 1440}, {"width": 1920, "height": 1080}]},
 {"name": "HDMI-A-1", "make": "Caf\u00e9 \"TV\"\n", "active": true, "transform": "90",
  "rect": {"x": 1707, "y": 0, "width": 1080, "height": 1920}, "focused": false,
  "current_mode": {"width": 1920, "height": 1080}, "adaptive_sync_status": null},
 {"name": "eDP-1", "active": false, "rect": {"x": 0, "y": 0, "width": 0, "height": 0}}])"},
         {"", "without-mode.json",
          R"([{"name":"WL-1","scale":2E0,"rect":{"x":-1.0e1,"y":10,"width":640,"height":400},)"
          R"("tags":[[],{},[[true,false,null]],-0.5e-3,"\ud83d\ude00\/\t"]}])"}},
        {"json_text"});
    return seeds;
}

void WriteSeedCorpus(const std::filesystem::path& folder) {
    for (const Seed& seed : SeedCorpus()) {
        // Names repeat across targets (cp1251.ini, 1024x768), and the folder for each target keeps
        // them apart.
        const auto path = folder / seed.target / seed.name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << seed.bytes;
        // flush reports a failed write while the stream is still open; the close in the destructor
        // reports nothing.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}

}  // namespace lumora::fuzz
