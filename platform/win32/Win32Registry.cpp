/*
 * Implements the Registry interface on the Win32 registry API. Each method splits the key path
 * with SplitRegistryKeyPath, turns it into a wide path, opens it through OpenKey or ExistingKey
 * into a UniqueKey that closes itself, makes one or a few Reg* calls and converts names and data
 * back through DisplayableWide. A missing key or value becomes an empty optional or false where
 * the interface allows it; any other failing status goes through Fail, which throws an Error that
 * carries the Win32 code. The class holds no state, so each call stands alone.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/RegistryNames.h"
#include "platform/RegistryValueCheck.h"
#include "platform/win32/WideText.h"

// The Windows registry itself, through the Win32 API. Names and data are UTF-16 there and UTF-8
// here; the conversion happens at each call. Windows keeps the names case-insensitive and
// case-preserving, and makes each call atomic, as the interface promises.
namespace lumora {
namespace {

// Deleter for UniqueKey: each opened handle is closed when its owner leaves scope, even when Fail
// throws.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

HKEY RootHandle(RegistryRoot root) {
    // Any root other than LocalMachine maps to HKEY_CURRENT_USER.
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// "Software\Brenvik\Lumora" from any accepted spelling of the path ("\Software\Brenvik\Lumora\").
std::wstring WidePath(const std::vector<std::string>& names) {
    std::wstring path;
    for (const auto& name : names) {
        // The separator goes only between names, so an empty list gives the empty path, which
        // opens the root key itself.
        if (!path.empty()) {
            path += L'\\';
        }
        path += WideFromUtf8(name);
    }
    return path;
}

std::string RegistryTypeName(DWORD type) {
    switch (type) {
        case REG_SZ:
            return "REG_SZ";
        case REG_EXPAND_SZ:
            return "REG_EXPAND_SZ";
        case REG_DWORD:
            return "REG_DWORD";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        case REG_QWORD:
            return "REG_QWORD";
        default:
            // Every type outside the six above, REG_NONE included, is reported as "REG_NONE".
            return "REG_NONE";
    }
}

// The text of string data as stored: bytes of UTF-16, with or without the terminating null.
std::string TextFromData(const std::vector<BYTE>& data, DWORD size) {
    // size counts bytes, so an odd last byte is dropped: 10 bytes give 5 units. All trailing nulls
    // are then stripped, whether the writer stored one terminator, several or none.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    std::copy_n(data.data(), wide.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(wide.data()));
    while (!wide.empty() && wide.back() == L'\0') {
        wide.pop_back();
    }
    return DisplayableWide(wide);
}

class Win32Registry final : public Registry {
public:
    bool KeyExists(RegistryRoot root, std::string_view key) const override {
        // A key that exists but refuses read access throws through Fail instead of answering
        // false.
        return OpenKey(root, key, KEY_READ).has_value();
    }

    void CreateKey(RegistryRoot root, std::string_view key) override {
        const std::wstring path = WidePath(SplitRegistryKeyPath(key));
        HKEY raw = nullptr;
        // RegCreateKeyExW opens a key that already exists and creates any missing levels above it,
        // so calling this on an existing key succeeds.
        const LSTATUS status = RegCreateKeyExW(RootHandle(root), path.c_str(), 0, nullptr, 0,
                                               KEY_READ, nullptr, &raw, nullptr);
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        // Fail never returns, so this close is reached only on success, when raw holds the handle.
        RegCloseKey(raw);
    }

    std::optional<std::string> ReadString(RegistryRoot root, std::string_view key,
                                          std::string_view name) const override {
        const auto opened = OpenKey(root, key, KEY_QUERY_VALUE);
        if (!opened) {
            // A missing key gives nothing, just as a missing value does.
            return std::nullopt;
        }
        const std::wstring wideName = WideFromUtf8(name);
        DWORD type = 0;
        std::vector<BYTE> data;
        DWORD size = 0;
        LSTATUS status = ERROR_MORE_DATA;
        // The first call passes no buffer and only measures. For a 10-byte value, size comes back
        // as 10 and 0 < 10 turns the success into ERROR_MORE_DATA, so the buffer grows to 12; the
        // second call, made with size 12, succeeds with size 10. The loop repeats whenever the
        // value has grown since the previous call.
        while (status == ERROR_MORE_DATA) {
            size = static_cast<DWORD>(data.size());
            status = RegQueryValueExW(opened->get(), wideName.c_str(), nullptr, &type,
                                      data.empty() ? nullptr : data.data(), &size);
            if (status == ERROR_SUCCESS && data.size() < size) {
                status = ERROR_MORE_DATA;  // the first call only measured
            }
            if (status == ERROR_MORE_DATA) {
                data.resize(size + sizeof(wchar_t));
            }
        }
        if (status == ERROR_FILE_NOT_FOUND) {
            return std::nullopt;
        }
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        // A value of any type other than the two string types is an error naming the value, its
        // key and the stored type, not an empty result.
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            throw Error(
                ErrorKind::RegistryValueNotText,
                {std::string(name), FullRegistryKeyName(root, key), RegistryTypeName(type)});
        }
        return TextFromData(data, size);
    }

    void WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                     std::string_view data) override {
        WriteValue(root, key, RegistryValue{std::string(name), "REG_SZ", std::string(data)});
    }

    void WriteValue(RegistryRoot root, std::string_view key, const RegistryValue& value) override {
        // The value is checked before the key is opened, so an invalid value is refused without
        // touching the registry; the key must already exist, since ExistingKey does not create it.
        const RegistryValue checked = CheckedRegistryValue(value);
        const auto opened = ExistingKey(root, key, KEY_SET_VALUE);
        const std::wstring name = WideFromUtf8(checked.name);
        LSTATUS status = ERROR_SUCCESS;
        if (checked.type == "REG_DWORD") {
            // The checked data text is parsed as an unsigned number and stored as its four bytes.
            const DWORD number = static_cast<DWORD>(std::stoul(checked.data));
            status = RegSetValueExW(opened.get(), name.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&number), sizeof number);
        } else {
            const std::wstring text = WideFromUtf8(checked.data);
            // Any checked type other than REG_DWORD and REG_SZ is written as REG_EXPAND_SZ. The
            // size counts the terminating null, so "abc" is stored as 8 bytes.
            status = RegSetValueExW(opened.get(), name.c_str(), 0,
                                    checked.type == "REG_SZ" ? REG_SZ : REG_EXPAND_SZ,
                                    reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
    }

    bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override {
        // A missing key, like a missing value, gives false; true means a value was removed.
        const auto opened = OpenKey(root, key, KEY_SET_VALUE);
        if (!opened) {
            return false;
        }
        const LSTATUS status = RegDeleteValueW(opened->get(), WideFromUtf8(name).c_str());
        if (status == ERROR_FILE_NOT_FOUND) {
            return false;
        }
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        return true;
    }

    bool DeleteKey(RegistryRoot root, std::string_view key) override {
        const auto names = SplitRegistryKeyPath(key);
        // A path that names no key below the root is refused rather than deleting the whole root.
        if (names.empty()) {
            throw Error(ErrorKind::RegistryRootNotDeletable, {FullRegistryKeyName(root, "")});
        }
        // The probe answers false for a missing path before anything is deleted; the
        // ERROR_FILE_NOT_FOUND check below covers a key that disappears between the probe and the
        // deletion.
        if (!OpenKey(root, key, KEY_READ)) {
            return false;
        }
        // Removes the key itself together with everything below it.
        const LSTATUS status = RegDeleteTreeW(RootHandle(root), WidePath(names).c_str());
        if (status == ERROR_FILE_NOT_FOUND) {
            return false;
        }
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        return true;
    }

    std::vector<RegistryValue> ListValues(RegistryRoot root, std::string_view key) const override {
        const auto opened = ExistingKey(root, key, KEY_QUERY_VALUE);
        DWORD count = 0;
        DWORD longestName = 0;
        DWORD longestData = 0;
        // RegQueryInfoKeyW gives the value count, the longest name in characters without its null,
        // and the longest data in bytes; these size every buffer in the loop.
        LSTATUS status =
            RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &count, &longestName, &longestData, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        std::vector<RegistryValue> values;
        for (DWORD index = 0; index < count; ++index) {
            // One character more than the longest name leaves room for the null RegEnumValueW
            // writes; nameLength comes back without it, hence the resize below.
            std::wstring name(longestName + 1, L'\0');
            std::vector<BYTE> data(longestData + sizeof(wchar_t));
            DWORD nameLength = longestName + 1;
            DWORD size = longestData;
            DWORD type = 0;
            status = RegEnumValueW(opened.get(), index, name.data(), &nameLength, nullptr, &type,
                                   data.data(), &size);
            // A value deleted since the count was taken ends the listing early instead of failing.
            if (status == ERROR_NO_MORE_ITEMS) {
                break;
            }
            if (status != ERROR_SUCCESS) {
                Fail(root, key, status);
            }
            name.resize(nameLength);
            RegistryValue value{DisplayableWide(name), RegistryTypeName(type), {}};
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                value.data = TextFromData(data, size);
            } else if (type == REG_DWORD && size == sizeof(DWORD)) {
                DWORD number = 0;
                std::copy_n(data.data(), sizeof number, reinterpret_cast<BYTE*>(&number));
                value.data = std::to_string(number);
            } else {
                continue;  // types the system neither writes nor shows
            }
            values.push_back(std::move(value));
        }
        return values;
    }

    std::vector<std::string> ListSubkeys(RegistryRoot root, std::string_view key) const override {
        const auto opened = ExistingKey(root, key, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE);
        std::vector<std::string> subkeys = Subkeys(opened.get(), root, key);
        // Names are compared folded, so the order ignores case while each keeps its stored
        // spelling.
        std::sort(subkeys.begin(), subkeys.end(), [](const std::string& a, const std::string& b) {
            return FoldRegistryName(a) < FoldRegistryName(b);
        });
        return subkeys;
    }

    std::string StoredKeyPath(RegistryRoot root, std::string_view key) const override {
        // Windows opens keys whatever their case; the stored spelling is found among the
        // subkeys of each parent.
        const auto names = SplitRegistryKeyPath(key);
        // The key "software\brenvik" can come back as "Software\Brenvik". Each level is searched
        // in the parent built from the stored names found so far, starting at the root; an empty
        // key gives an empty result.
        std::string stored;
        std::vector<std::string> walked;
        for (const auto& name : names) {
            // JoinedPath starts with a backslash ("\Software"), a spelling SplitRegistryKeyPath
            // accepts.
            const auto parent = ExistingKey(root, JoinedPath(walked), KEY_ENUMERATE_SUB_KEYS);
            const std::string folded = FoldRegistryName(name);
            std::string found;
            // The first subkey whose folded name matches is taken; errors while listing name the
            // whole requested key, not the parent.
            for (const auto& subkey : Subkeys(parent.get(), root, key)) {
                if (FoldRegistryName(subkey) == folded) {
                    found = subkey;
                    break;
                }
            }
            if (found.empty()) {
                throw Error(ErrorKind::RegistryKeyMissing, {FullRegistryKeyName(root, key)});
            }
            walked.push_back(found);
            stored += (stored.empty() ? "" : "\\") + found;
        }
        return stored;
    }

private:
    static std::string JoinedPath(const std::vector<std::string>& names) {
        std::string path;
        for (const auto& name : names) {
            path += "\\" + name;
        }
        return path;
    }

    static std::vector<std::string> Subkeys(HKEY opened, RegistryRoot root, std::string_view key) {
        std::vector<std::string> subkeys;
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];  // the longest key name Windows allows is 255 characters
            // length is set again on each pass because RegEnumKeyExW overwrites it with the name's
            // length, null excluded.
            DWORD length = 256;
            const LSTATUS status =
                RegEnumKeyExW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) {
                break;
            }
            if (status != ERROR_SUCCESS) {
                Fail(root, key, status);
            }
            subkeys.push_back(DisplayableWide(std::wstring_view(name, length)));
        }
        return subkeys;
    }

    // The open key, or nothing when it does not exist.
    static std::optional<UniqueKey> OpenKey(RegistryRoot root, std::string_view key,
                                            REGSAM access) {
        const std::wstring path = WidePath(SplitRegistryKeyPath(key));
        HKEY raw = nullptr;
        const LSTATUS status = RegOpenKeyExW(RootHandle(root), path.c_str(), 0, access, &raw);
        // Only these two statuses mean absence; access denied and every other failure throw
        // through Fail.
        if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        if (status != ERROR_SUCCESS) {
            Fail(root, key, status);
        }
        return UniqueKey(raw);
    }

    // For callers that need the key: absence becomes a RegistryKeyMissing error naming it.
    static UniqueKey ExistingKey(RegistryRoot root, std::string_view key, REGSAM access) {
        auto opened = OpenKey(root, key, access);
        if (!opened) {
            throw Error(ErrorKind::RegistryKeyMissing, {FullRegistryKeyName(root, key)});
        }
        return std::move(*opened);
    }

    // The status travels as a system-category error_code, which OwnSystemText words through
    // Win32ErrorText.
    [[noreturn]] static void Fail(RegistryRoot root, std::string_view key, LSTATUS status) {
        throw Error(ErrorKind::RegistryKeyFailed, {FullRegistryKeyName(root, key)},
                    SystemError(static_cast<int>(status)));
    }
};

}  // namespace

// Windows has set its registry up itself: there is nothing to create.
std::unique_ptr<Registry> OpenRegistry() {
    // Each call gives a new object with nothing to set up, since every method opens and closes its
    // own keys.
    return std::make_unique<Win32Registry>();
}

}  // namespace lumora
