/*
 * Converts text between the UTF-8 used elsewhere and the UTF-16 wchar_t strings of the Win32 API
 * by way of the little-endian byte form that TextEncoding handles, and words Win32 error codes.
 * DisplayableWide builds on Utf8FromWide and escapes what strict conversion rejects, and
 * Win32ErrorText passes Windows' own messages through DisplayableWide so that a message is never
 * rejected.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <optional>

#include "platform/TextEncoding.h"

namespace lumora {

// Each pair of bytes from Utf8ToUtf16Le becomes one unit, low byte first, which relies on the
// 16-bit wchar_t of Windows: the bytes E9 00 give 0x00E9.
std::wstring WideFromUtf8(std::string_view utf8) {
    const std::string bytes = Utf8ToUtf16Le(utf8);
    std::wstring wide(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) {
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return wide;
}

// Each unit is split low byte first, the layout Utf16LeToUtf8 expects; on failure `utf8` is left
// as it was.
bool Utf8FromWide(std::wstring_view wide, std::string& utf8) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (const wchar_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xff));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xff));
    }
    std::optional<std::string> text = Utf16LeToUtf8(bytes);
    if (!text) {
        return false;
    }
    utf8 = std::move(*text);
    return true;
}

std::string DisplayableWide(std::wstring_view wide) {
    std::string text;
    if (Utf8FromWide(wide, text)) {
        return text;
    }
    text.clear();
    for (const wchar_t unit : wide) {
        std::string one;
        if (Utf8FromWide(std::wstring_view(&unit, 1), one)) {
            text += one;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            text += escaped;
        }
    }
    return text;
}

std::string Win32ErrorText(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return "нет такого файла или папки";
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "нет доступа";
        case ERROR_DIRECTORY:
            return "это папка, а не файл";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "нет места на диске";
        case ERROR_WRITE_PROTECT:
            return "файловая система доступна только для чтения";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return "файл уже существует";
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return "слишком длинное имя";
        case ERROR_INVALID_NAME:
            return "неверное имя файла";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return "недостаточно памяти";
        default:
            break;
    }
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER, Windows allocates the text and stores its address
    // through the cast pointer, hence the LocalFree below; language 0 lets the system choose.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        std::wstring_view message(buffer, length);
        // Trailing line breaks, periods and spaces are cut so that the text can sit inside a
        // longer sentence: "Access is denied.\r\n" becomes "Access is denied".
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                    message.back() == L'.' || message.back() == L' ')) {
            message.remove_suffix(1);
        }
        text = DisplayableWide(message);
    }
    LocalFree(buffer);
    // A code without text, or whose text trims to nothing, still gets a message ending in its
    // number, such as 1234.
    return text.empty() ? "системная ошибка " + std::to_string(code) : text;
}

}  // namespace lumora
