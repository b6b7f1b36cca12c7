#include "configurator/model/InfoLine.h"

#include "configurator/model/EntryRules.h"

namespace lumora {

namespace {

// The pattern with every `name` replaced by `value`.
std::string Filled(std::string pattern, std::string_view name, std::string_view value) {
    for (std::size_t at = pattern.find(name); at != std::string::npos;
         at = pattern.find(name, at + value.size())) {
        pattern.replace(at, name.size(), value);
    }
    return pattern;
}

}  // namespace

std::string GroupDigits(std::uint64_t value, std::string_view separator) {
    std::string text = std::to_string(value);
    for (std::size_t p = text.size(); p > 3; p -= 3) {
        text.insert(p - 3, separator);
    }
    return text;
}

bool IsStandardRatio(PictureSize size) {
    return std::int64_t{size.width} * 3 == std::int64_t{size.height} * 4;
}

std::string InfoLine(PictureSize size, std::uint64_t fileBytes, const InfoLineTexts& texts) {
    const std::string& pattern = IsStandardRatio(size) ? texts.standard : texts.notStandard;
    return Filled(Filled(pattern, "{1}", SizeText(size)), "{2}",
                  GroupDigits(fileBytes, texts.digitGroupSeparator));
}

}  // namespace lumora
