/*
 * Parses JSON text into a JsonValue with a recursive-descent reader that walks one string_view by
 * a byte index. Document reads one value and then allows only whitespace after it. Each reading
 * method either advances the index past what it read or records a problem and returns empty, and
 * the callers above it stop at once. Only the first problem is kept, wrapped with the 1-based byte
 * offset where it occurred or with a note that the text ended. ParseJson runs one reader over a
 * text, and Member finds a member of an object by name.
 */
#include "platform/desktop/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace {

// Deeper nesting than any program's output has: refused rather than overflowing the stack.
constexpr int kMaxDepth = 64;

// One reader per document: at_ only moves forward, except where a bad number or escape steps it
// back so the problem points at its start, and problem_ is set at most once.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // A value followed by more text, "1 2" say, is dropped and reported as JsonTrailingText at the
    // second value's offset. problem is written only on failure.
    std::optional<JsonValue> Document(std::optional<Error>& problem) {
        std::optional<JsonValue> value = Value(0);
        if (value) {
            SkipSpace();
            if (at_ != text_.size()) {
                value.reset();
                Problem(ErrorKind::JsonTrailingText);
            }
        }
        if (!value) {
            problem = problem_;
        }
        return value;
    }

private:
    // Only JSON's four whitespace characters are skipped; a form feed or vertical tab stays and
    // then fails as an unexpected character.
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // The first problem is the one kept: what follows it is only its consequence.
    bool Problem(ErrorKind what, std::vector<std::string> arguments = {}) {
        if (!problem_) {
            const Error problem(what, std::move(arguments));
            // Offsets count bytes from 1: a problem at the first character reads 1. A problem
            // found at the end of the text has no offset.
            problem_ = at_ < text_.size()
                           ? Error(ErrorKind::JsonProblemAt, {std::to_string(at_ + 1)}, problem)
                           : Error(ErrorKind::JsonProblemAtEnd, {}, problem);
        }
        return false;
    }

    // Skips whitespace first, so callers need not; on a miss at_ rests on the unexpected
    // character, which is where a following Problem points.
    bool Consume(char expected) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == expected) {
            ++at_;
            return true;
        }
        return false;
    }

    // Skips no whitespace, as Value has already reached the first letter. Only the word's letters
    // are checked: "trux" fails here, while "truex" reads true and the x is refused by whatever
    // must come next.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return Problem(ErrorKind::JsonExpectedWord, {std::string(word)});
    }

    std::optional<JsonValue> Value(int depth) {
        // depth counts the containers around this value: in [[1]] the 1 is read at depth 2, and a
        // value inside more than 64 containers is refused.
        if (depth > kMaxDepth) {
            Problem(ErrorKind::JsonTooDeep, {std::to_string(kMaxDepth)});
            return std::nullopt;
        }
        SkipSpace();
        if (at_ >= text_.size()) {
            Problem(ErrorKind::JsonExpectedValue);
            return std::nullopt;
        }
        // The first character decides the kind of value; anything else, a '+' or '.' say, fails at
        // that character.
        const char c = text_[at_];
        if (c == '{') {
            return ObjectValue(depth);
        }
        if (c == '[') {
            return ArrayValue(depth);
        }
        if (c == '"') {
            std::string text;
            if (!StringText(text)) {
                return std::nullopt;
            }
            return JsonValue{std::move(text)};
        }
        if (c == 't' || c == 'f') {
            if (!Word(c == 't' ? "true" : "false")) {
                return std::nullopt;
            }
            return JsonValue{c == 't'};
        }
        if (c == 'n') {
            if (!Word("null")) {
                return std::nullopt;
            }
            return JsonValue{nullptr};
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            return NumberValue();
        }
        Problem(ErrorKind::JsonExpectedValue);
        return std::nullopt;
    }

    std::optional<JsonValue> ObjectValue(int depth) {
        ++at_;
        JsonValue::Object members;
        // An empty object is taken at once. A trailing comma, as in {"a":1,}, is refused at the
        // '}' by the name check below.
        if (Consume('}')) {
            return JsonValue{std::move(members)};
        }
        do {
            SkipSpace();
            std::string name;
            if (at_ >= text_.size() || text_[at_] != '"') {
                Problem(ErrorKind::JsonExpectedName);
                return std::nullopt;
            }
            if (!StringText(name)) {
                return std::nullopt;
            }
            if (!Consume(':')) {
                Problem(ErrorKind::JsonExpectedColon);
                return std::nullopt;
            }
            auto value = Value(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // Duplicate names are all kept in their order; Member returns the first of them.
            members.push_back({std::move(name), std::move(*value)});
        } while (Consume(','));
        if (!Consume('}')) {
            Problem(ErrorKind::JsonExpectedCommaOrBrace);
            return std::nullopt;
        }
        return JsonValue{std::move(members)};
    }

    std::optional<JsonValue> ArrayValue(int depth) {
        ++at_;
        JsonValue::Array elements;
        // An empty array is taken at once; [1,] fails at the ']' in Value, as an expected value.
        if (Consume(']')) {
            return JsonValue{std::move(elements)};
        }
        do {
            auto value = Value(depth + 1);
            if (!value) {
                return std::nullopt;
            }
            elements.push_back(std::move(*value));
        } while (Consume(','));
        if (!Consume(']')) {
            Problem(ErrorKind::JsonExpectedCommaOrBracket);
            return std::nullopt;
        }
        return JsonValue{std::move(elements)};
    }

    std::optional<JsonValue> NumberValue() {
        // JSON's grammar is narrower than from_chars's ("inf", "nan", "+1" and ".5" are not JSON):
        // the span is checked by hand, then converted.
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t first = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ > first;
        };
        // Value calls here only on '-' or a digit, so at_ is inside the text.
        if (text_[at_] == '-') {
            ++at_;
        }
        // No leading zeros: "01" is not JSON.
        bool valid = at_ < text_.size() && text_[at_] == '0' ? (++at_, true) : digits();
        // A dot or an exponent must be followed by at least one digit: "1." and "1e" fail, "1e+5"
        // passes.
        if (valid && at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            valid = digits();
        }
        if (valid && at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            valid = digits();
        }
        double number = 0;
        if (valid) {
            // from_chars gets exactly the checked span; a value too large for a double, such as
            // 1e999, comes back as result_out_of_range and is refused, as is any result that is
            // not finite.
            const auto [end, error] =
                std::from_chars(text_.data() + start, text_.data() + at_, number);
            valid = error == std::errc() && end == text_.data() + at_ && std::isfinite(number);
        }
        if (!valid) {
            // The problem is reported at the number's first character, not where the checking
            // stopped.
            at_ = start;
            Problem(ErrorKind::JsonBadNumber);
            return std::nullopt;
        }
        return JsonValue{number};
    }

    // Example: 0xE9 is below 0x800 and becomes the two bytes 0xC0|(0xE9>>6) = 0xC3 and
    // 0x80|(0xE9&0x3F) = 0xA9. The four-byte branch takes codes from 0x10000, which only a
    // surrogate pair yields.
    static void AppendUtf8(std::string& text, std::uint32_t code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::optional<std::uint32_t> HexQuad() {
        std::uint32_t code = 0;
        const auto [end, error] = std::from_chars(
            text_.data() + at_, text_.data() + std::min(at_ + 4, text_.size()), code, 16);
        if (error != std::errc() || end != text_.data() + at_ + 4) {
            Problem(ErrorKind::JsonBadUnicodeEscape);
            return std::nullopt;
        }
        at_ += 4;
        return code;
    }

    // At the opening quote; the text is left in `text`, escapes resolved.
    bool StringText(std::string& text) {
        // Steps over the opening quote; the closing one is consumed before returning true.
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            // JSON wants raw control characters escaped, so a literal newline inside a string
            // fails at its position.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Problem(ErrorKind::JsonControlCharacter);
            }
            ++at_;
            if (c != '\\') {
                text += c;
                continue;
            }
            // A backslash as the last character ends the loop and is reported as an unclosed
            // string.
            if (at_ >= text_.size()) {
                break;
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    text += escaped;
                    break;
                case 'b':
                    text += '\b';
                    break;
                case 'f':
                    text += '\f';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'u': {
                    auto code = HexQuad();
                    if (!code) {
                        return false;
                    }
                    // A UTF-16 surrogate pair spells a character beyond the first plane.
                    if (*code >= 0xD800 && *code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                        at_ += 2;
                        const auto low = HexQuad();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) {
                            return Problem(ErrorKind::JsonIncompleteSurrogate);
                        }
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    AppendUtf8(text, *code);
                    break;
                }
                default:
                    // Steps back so the problem points at the letter after the backslash.
                    --at_;
                    return Problem(ErrorKind::JsonBadEscape);
            }
        }
        return Problem(ErrorKind::JsonUnclosedString);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::optional<Error> problem_;
};

}  // namespace

const JsonValue* JsonValue::Member(std::string_view name) const {
    // Only an object has members: for any other kind of value, or a name not present, the result
    // is null. The pointer stays valid only as long as this value is unchanged.
    if (const auto* members = std::get_if<Object>(&data)) {
        for (const JsonMember& member : *members) {
            if (member.name == name) {
                return &member.value;
            }
        }
    }
    return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::optional<Error>& problem) {
    // A fresh reader for each call, so nothing carries over between documents.
    return JsonReader(text).Document(problem);
}

}  // namespace lumora
