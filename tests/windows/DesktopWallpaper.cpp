// Prints the wallpaper as Windows reports it through SPI_GETDESKWALLPAPER, as UTF-8: the checks
// under Wine compare it with what lumo4.exe asked for.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    wchar_t path[MAX_PATH + 1] = {};
    if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) {
        std::fprintf(stderr, "SPI_GETDESKWALLPAPER failed: %lu\n", GetLastError());
        return 1;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, text.data(), size, nullptr, nullptr);
    std::fwrite(text.data(), 1, text.size() - 1, stdout);
    std::fputc('\n', stdout);
    return 0;
}
