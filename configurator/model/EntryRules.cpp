#include "configurator/model/EntryRules.h"

#include "imaging/PictureType.h"
#include "rotation/Placement.h"

#include <string>

#include "platform/AsciiCase.h"
#include "platform/Error.h"

namespace lumora {

namespace {

// The file's name: the part after the last "/", or the last backslash in a path a list file
// written on Windows holds. A plain backward scan: find_last_of searches its set once per
// character.
std::string_view FileNameOf(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') {
        --start;
    }
    return path.substr(start);
}

std::string LetterFor(Placement::Kind kind) {
    return std::string(Placement::LetterOf(kind));
}

}  // namespace

std::string_view FallbackLetterFor(AddCommand command) {
    return command == AddCommand::AddSelected ? Placement::LetterOf(Placement::Kind::Centred) : "";
}

std::string SizeText(const PictureSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string CaptionFor(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    const auto dot = name.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
}

std::string TypeTextFor(std::string_view path) {
    const std::string extension = UpperExtensionOf(path);
    return extension.empty() ? extension : extension.substr(1);
}

bool EntryNeedsPictureSize(const EntryOptions& options) {
    return options.showSize || options.targetWidth != 0;
}

std::string ByResolutionLetter(std::int32_t targetWidth, std::int32_t pictureWidth) {
    using Kind = Placement::Kind;
    // A width of 0 must never reach the division; such a picture has nothing to tile or stretch.
    if (pictureWidth <= 0) {
        return LetterFor(Kind::Centred);
    }
    const std::int32_t times = targetWidth / pictureWidth;
    Kind kind = times == 0 ? Kind::Tiled : Kind::Stretched;
    if (pictureWidth == targetWidth) {
        kind = Kind::Centred;
    }
    if (times > 2) {
        kind = Kind::Tiled;  // three or more fit across
    }
    return LetterFor(kind);
}

PictureEntryFields DecideEntry(std::string_view path, std::string_view fallbackLetter,
                               const EntryOptions& options, std::optional<PictureSize> size) {
    if (EntryNeedsPictureSize(options) && !size) {
        throw Error(ErrorKind::PictureSizeUnknown, {std::string(path)});
    }
    PictureEntryFields fields{CaptionFor(path), std::string(fallbackLetter), TypeTextFor(path),
                              "0"};
    if (options.targetWidth != 0) {
        // A resolution rule is active: the radio buttons only choose within it.
        fields.letter = options.rule == PlacementRule::ByResolution
                            ? ByResolutionLetter(options.targetWidth, size->width)
                            : LetterFor(Placement::Kind::Best);
        fields.sizeText = SizeText(*size);
        return fields;
    }
    switch (options.rule) {
        case PlacementRule::AlwaysCenter:
            fields.letter = LetterFor(Placement::Kind::Centred);
            break;
        case PlacementRule::AlwaysTile:
            fields.letter = LetterFor(Placement::Kind::Tiled);
            break;
        case PlacementRule::AlwaysStretch:
            fields.letter = LetterFor(Placement::Kind::Stretched);
            break;
        case PlacementRule::Best:
        case PlacementRule::ByResolution:
            break;  // chosen but not accepted: the caller's fallback letter stays
    }
    if (options.showSize) {
        fields.sizeText = SizeText(*size);
    }
    return fields;
}

}  // namespace lumora
