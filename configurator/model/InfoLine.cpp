/*
 * Fills the info line: the 4:3 test picks the pattern, and the size text and the grouped byte
 * count fill its two slots.
 */
#include "configurator/model/InfoLine.h"

#include "common/PatternText.h"
#include "configurator/model/EntryRules.h"

namespace lumora {

std::string GroupDigits(std::uint64_t value, std::string_view separator) {
    std::string text = std::to_string(value);
    // Inserts from the right so earlier positions stay put: 1234567 gets a separator at 4, then at
    // 1, giving 1.234.567.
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
    return FillPattern(pattern,
                       {SizeText(size), GroupDigits(fileBytes, texts.digitGroupSeparator)});
}

}  // namespace lumora
