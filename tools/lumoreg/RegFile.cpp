/*
 * Reads and writes registry export text. FormatRegFile writes the header and then, depth first,
 * one bracketed section per key with its values, using CRLF line ends. ParseRegFile decodes the
 * bytes, checks that every line is UTF-8, and then walks the lines once, turning sections and
 * value lines into an ordered list of RegFileChange. Any problem throws RegFileLineInvalid, which
 * carries the line number and file and wraps the specific reason. ApplyRegFile replays the list in
 * order, so callers can parse and check a whole file before making any change.
 */
#include "tools/lumoreg/RegFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/Error.h"
#include "platform/LineSplitting.h"
#include "platform/QuotedPath.h"
#include "platform/RegistryNames.h"
#include "platform/RegistryValueCheck.h"
#include "platform/TextEncoding.h"
#include "tools/lumoreg/RegKeyName.h"

namespace lumora {
namespace {

// Reading accepts either header, but writing always uses kHeader.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr std::size_t kHexLineLimit = 80;  // as the Windows registry editor wraps hex data

// ---- writing ----

// A string as a .reg file writes it: in double quotes, with backslashes and quotes escaped.
std::string RegString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Only backslash and quote are escaped, not line breaks. This is why callers check
        // HasLineBreak before using the quoted form.
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Writes each byte as two lowercase hex digits after lineStart, with a comma after every byte
// except the last. A byte costs 3 characters ("ab,"), or 2 if it is the last one. A line is
// wrapped before a byte would take it past kHexLineLimit - 2 = 78 characters: the line ends with a
// backslash and CRLF, and the next starts with two spaces. For example, at length 76 a non-last
// byte gives 79 > 78, so it wraps. If the prefix alone is already longer than 78, the wrap happens
// before the first byte.
std::string HexData(std::string_view lineStart, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(lineStart);
    std::size_t lineLength = text.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        const bool last = i + 1 == bytes.size();
        if (lineLength + (last ? 2 : 3) > kHexLineLimit - 2) {
            text += "\\\r\n  ";
            lineLength = 2;
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        if (!last) {
            text += ',';
        }
        lineLength += last ? 2 : 3;
    }
    return text;
}

// REG_DWORD decimal text becomes eight hex digits, so "255" gives dword:000000ff. REG_SZ without
// line breaks is written as a quoted string. Every other case, including any type other than these
// two, becomes hex(1) for REG_SZ or hex(2) otherwise, holding UTF-16LE bytes plus two zero bytes
// as a terminator. Names with line breaks are refused, because each value must fit on one line.
std::string ValueLine(const RegistryValue& value, const std::string& keyName) {
    if (HasLineBreak(value.name)) {
        throw Error(ErrorKind::RegValueNameWithLineBreak, {value.name, keyName});
    }
    const std::string name = value.name.empty() ? "@" : RegString(value.name);
    if (value.type == "REG_DWORD") {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08lx", std::stoul(value.data));
        return name + "=dword:" + digits;
    }
    if (value.type == "REG_SZ" && !HasLineBreak(value.data)) {
        return name + "=" + RegString(value.data);
    }
    const auto prefix = name + (value.type == "REG_SZ" ? "=hex(1):" : "=hex(2):");
    return HexData(prefix, Utf8ToUtf16Le(value.data) + std::string(2, '\0'));
}

// Appends this key's section, then recurses into each subkey, building the child path with a
// backslash. An empty path stands for the root itself, so its children are bare subkey names.
void AppendSection(const Registry& registry, RegistryRoot root, const std::string& path,
                   std::string& text) {
    const auto keyName = FullRegistryKeyName(root, path);
    if (HasLineBreak(keyName)) {
        throw Error(ErrorKind::RegKeyNameWithLineBreak, {keyName});
    }
    text += "[" + keyName + "]\r\n";
    for (const auto& value : registry.ListValues(root, path)) {
        text += ValueLine(value, keyName) + "\r\n";
    }
    text += "\r\n";
    for (const auto& subkey : registry.ListSubkeys(root, path)) {
        AppendSection(registry, root, path.empty() ? subkey : path + "\\" + subkey, text);
    }
}

// ---- reading ----

// The text of a whole .reg file as UTF-8 lines.
std::vector<std::string> DecodeLines(std::string_view bytes, const std::filesystem::path& file) {
    // Bytes starting with FF FE are decoded as UTF-16LE after the mark. A UTF-8 byte-order mark is
    // dropped, and other bytes are taken as they are; their UTF-8 validity is checked per line by
    // Parser.
    std::string text;
    if (bytes.starts_with("\xFF\xFE")) {
        auto decoded = Utf16LeToUtf8(bytes.substr(2));
        if (!decoded) {
            throw Error(ErrorKind::RegFileNotUtf16, {ShownPath(file)});
        }
        text = std::move(*decoded);
    } else {
        if (bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.remove_prefix(3);
        }
        text = bytes;
    }
    return SplitLines(text);
}

// Strips only spaces and tabs. A line made only of these gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

class Parser {
public:
    // Every line is checked before parsing starts, so a file with a bad line yields no changes,
    // and the error reports the first bad line's number.
    Parser(std::string_view bytes, const std::filesystem::path& file)
        : file_(file), lines_(DecodeLines(bytes, file)) {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!IsValidUtf8(lines_[i])) {
                lineNumber_ = i + 1;
                Fail(ErrorKind::RegLineNotUtf8);
            }
        }
    }

    // Blank lines and lines starting with ';' are skipped. lineNumber_ is set before each line so
    // that Fail reports it. changes_ is moved out, so Parse is meant to run only once.
    std::vector<RegFileChange> Parse() {
        ReadHeader();
        while (next_ < lines_.size()) {
            lineNumber_ = next_ + 1;
            const auto line = Trimmed(lines_[next_++]);
            if (line.empty() || line.front() == ';') {
                continue;
            }
            if (line.front() == '[') {
                ReadSection(line);
            } else if (line.front() == '"' || line.front() == '@') {
                ReadValue(line);
            } else {
                Fail(ErrorKind::RegLineUnexpected);
            }
        }
        return std::move(changes_);
    }

private:
    [[noreturn]] void Fail(ErrorKind reason, std::vector<std::string> arguments = {}) const {
        Fail(Error(reason, std::move(arguments)));
    }

    // Keeps the specific reason as the inner error under RegFileLineInvalid, which carries the
    // 1-based line number and the shown path.
    [[noreturn]] void Fail(const Error& reason) const {
        throw Error(ErrorKind::RegFileLineInvalid, {std::to_string(lineNumber_), ShownPath(file_)},
                    reason);
    }

    void ReadHeader() {
        while (next_ < lines_.size()) {
            lineNumber_ = next_ + 1;
            const auto line = Trimmed(lines_[next_++]);
            if (line.empty()) {
                continue;
            }
            if (line != kHeader && line != kOldHeader) {
                Fail(ErrorKind::RegLineHeaderExpected, {std::string(kHeader)});
            }
            return;
        }
        lineNumber_ = 1;
        Fail(ErrorKind::RegLineHeaderExpected, {std::string(kHeader)});
    }

    // "[-KEY]" marks the key for deletion. Each section adds a CreateKey or DeleteKey change and
    // becomes the key for the value lines that follow it. "[-HKLM]" fails because a root cannot be
    // deleted, and an unknown root such as "[HKCR\X]" fails as RegLineRootUnknown.
    void ReadSection(std::string_view line) {
        if (line.size() < 2 || line.back() != ']') {
            Fail(ErrorKind::RegLineKeyUnclosed);
        }
        auto inner = line.substr(1, line.size() - 2);
        const bool remove = inner.starts_with('-');
        if (remove) {
            inner.remove_prefix(1);
        }
        std::optional<RegKeyName> name;
        try {
            name = ParseRegKeyName(inner);
        } catch (const Error& error) {
            Fail(error);
        }
        if (!name) {
            Fail(ErrorKind::RegLineRootUnknown, {std::string(inner)});
        }
        if (remove && name->path.empty()) {
            Fail(ErrorKind::RegLineRootDeleted);
        }
        section_ = *name;
        sectionDeleted_ = remove;
        changes_.push_back(
            {remove ? RegFileChange::Kind::DeleteKey : RegFileChange::Kind::CreateKey,
             name->root,
             name->path,
             {}});
    }

    // A quoted text with \\ and \" inside; text starts at the opening quote. Returns the text and
    // moves text past the closing quote.
    std::string ReadQuoted(std::string_view& text) const {
        std::string result;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] == '"') {
                text.remove_prefix(i + 1);
                return result;
            }
            if (text[i] == '\\') {
                if (i + 1 == text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) {
                    Fail(ErrorKind::RegLineBadEscape);
                }
                ++i;
            }
            result += text[i];
        }
        Fail(ErrorKind::RegLineQuoteUnclosed);
    }

    // A value line needs a current section that is not being deleted. "@" names the default value,
    // and its name stays empty. After '=', "-" deletes the value, a quoted string gives REG_SZ,
    // and dword:, hex(1): and hex(2): give the other forms. Written values are checked with
    // CheckedRegistryValue, while deletions only need a UTF-8 name.
    void ReadValue(std::string_view line) {
        if (!section_) {
            Fail(ErrorKind::RegLineValueBeforeKey);
        }
        if (sectionDeleted_) {
            Fail(ErrorKind::RegLineValueInDeletedKey);
        }
        std::string name;
        std::string_view rest = line;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            name = ReadQuoted(rest);
        }
        rest = Trimmed(rest);
        if (!rest.starts_with('=')) {
            Fail(ErrorKind::RegLineEqualsExpected);
        }
        rest = Trimmed(rest.substr(1));
        RegFileChange change{
            RegFileChange::Kind::WriteValue, section_->root, section_->path, {name, "REG_SZ", {}}};
        if (rest == "-") {
            change.kind = RegFileChange::Kind::DeleteValue;
        } else if (rest.starts_with('"')) {
            change.value.data = ReadQuoted(rest);
            if (!Trimmed(rest).empty()) {
                Fail(ErrorKind::RegLineTextAfterQuote);
            }
        } else if (rest.starts_with("dword:")) {
            change.value.type = "REG_DWORD";
            change.value.data = DwordText(rest.substr(6));
        } else if (rest.starts_with("hex(1):") || rest.starts_with("hex(2):")) {
            // rest[4] is the digit inside "hex(".
            change.value.type = rest[4] == '1' ? "REG_SZ" : "REG_EXPAND_SZ";
            // WithContinuations can consume following lines, advancing next_, while lineNumber_
            // stays on the value's first line.
            change.value.data = HexText(WithContinuations(rest.substr(7)));
        } else {
            Fail(ErrorKind::RegLineTypeUnsupported);
        }
        if (change.kind == RegFileChange::Kind::WriteValue) {
            try {
                change.value = CheckedRegistryValue(change.value);
            } catch (const Error& error) {
                Fail(error);
            }
        } else if (!IsValidUtf8(name)) {
            Fail(ErrorKind::RegLineValueNameNotUtf8);
        }
        changes_.push_back(std::move(change));
    }

    // Accepts 1 to 8 hex digits and returns the number as decimal text, so "000000ff" gives "255".
    // A "0x" prefix or a sign leaves characters unparsed and fails.
    std::string DwordText(std::string_view digits) const {
        std::uint32_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        if (digits.empty() || digits.size() > 8 || error != std::errc{} ||
            end != digits.data() + digits.size()) {
            Fail(ErrorKind::RegLineDwordInvalid);
        }
        return std::to_string(number);
    }

    // Hex data may go on over further lines, each but the last ending in "\".
    std::string WithContinuations(std::string_view first) {
        // While the data ends in a backslash, the backslash is dropped and the next line is
        // appended in trimmed form. A file that ends right after a backslash fails.
        std::string data(Trimmed(first));
        while (!data.empty() && data.back() == '\\') {
            data.pop_back();
            if (next_ >= lines_.size()) {
                Fail(ErrorKind::RegLineDataEndsInBackslash);
            }
            data += Trimmed(lines_[next_++]);
        }
        return data;
    }

    // Parses comma-separated two-digit hex bytes, allowing spaces and tabs around them; a trailing
    // comma fails. One final pair of zero bytes is dropped as the terminator, and the rest is
    // decoded as UTF-16LE. For example, 41,00,00,00 becomes 41 00 after the drop, which decodes to
    // "A".
    std::string HexText(std::string_view list) const {
        std::string bytes;
        while (!Trimmed(list).empty()) {
            const auto comma = list.find(',');
            const auto token = Trimmed(list.substr(0, comma));
            std::uint8_t byte = 0;
            const auto [end, error] =
                std::from_chars(token.data(), token.data() + token.size(), byte, 16);
            if (token.size() != 2 || error != std::errc{} || end != token.data() + 2) {
                Fail(ErrorKind::RegLineBytesExpected);
            }
            bytes += static_cast<char>(byte);
            if (comma == std::string_view::npos) {
                break;
            }
            list.remove_prefix(comma + 1);
            if (Trimmed(list).empty()) {
                Fail(ErrorKind::RegLineByteExpected);
            }
        }
        if (bytes.size() >= 2 && bytes.ends_with(std::string_view("\0\0", 2))) {
            bytes.resize(bytes.size() - 2);  // the terminating null character
        }
        auto text = Utf16LeToUtf8(bytes);
        if (!text) {
            Fail(ErrorKind::RegLineDataNotUtf16);
        }
        return *text;
    }

    std::filesystem::path file_;
    std::vector<std::string> lines_;
    // next_ is the index of the next unread line, while lineNumber_ is the 1-based line used in
    // error messages.
    std::size_t next_ = 0;
    std::size_t lineNumber_ = 0;
    // section_ is empty until the first section line, and sectionDeleted_ records whether that
    // section was a "[-...]" section.
    std::optional<RegKeyName> section_;
    bool sectionDeleted_ = false;
    std::vector<RegFileChange> changes_;
};

}  // namespace

// Starts from the path as StoredKeyPath returns it, so the sections use the registry's own path
// for the key rather than the caller's text.
std::string FormatRegFile(const Registry& registry, RegistryRoot root, std::string_view key) {
    std::string text = std::string(kHeader) + "\r\n\r\n";
    AppendSection(registry, root, registry.StoredKeyPath(root, key), text);
    return text;
}

std::vector<RegFileChange> ParseRegFile(std::string_view bytes, const std::filesystem::path& file) {
    return Parser(bytes, file).Parse();
}

// Applies the changes in file order. The results of DeleteKey and DeleteValue are not checked, so
// deleting something that is absent does not stop the import.
void ApplyRegFile(Registry& registry, const std::vector<RegFileChange>& changes) {
    for (const auto& change : changes) {
        switch (change.kind) {
            case RegFileChange::Kind::CreateKey:
                registry.CreateKey(change.root, change.key);
                break;
            case RegFileChange::Kind::DeleteKey:
                registry.DeleteKey(change.root, change.key);
                break;
            case RegFileChange::Kind::WriteValue:
                registry.WriteValue(change.root, change.key, change.value);
                break;
            case RegFileChange::Kind::DeleteValue:
                registry.DeleteValue(change.root, change.key, change.value.name);
                break;
        }
    }
}

}  // namespace lumora
