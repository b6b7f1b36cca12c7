#include "rotation/StepProtocol.h"

#include <algorithm>
#include <utility>

#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/StateFile.h"

namespace lumora {

namespace {

using PreparedPictures = std::vector<PreparedPicture>;

// The delete mark a state file gives the pictures: the first one's bitmap, the one the desktop
// values name, when one was generated.
std::optional<std::string> MarkOf(const PreparedPictures& prepared) {
    if (!prepared.empty() && prepared.front().generated) {
        return prepared.front().bitmapPath;
    }
    return std::nullopt;
}

// The names the prepared pictures show under: an earlier name whose file was gone may have been
// taken again by one of them, and must then not be removed as an earlier bitmap.
std::vector<std::string> ShownNames(const PreparedPictures& prepared) {
    std::vector<std::string> names;
    for (const PreparedPicture& picture : prepared) {
        names.insert(names.end(), picture.monitorBitmaps.begin(), picture.monitorBitmaps.end());
        if (picture.generated) {
            names.push_back(picture.bitmapPath);
        }
    }
    return names;
}

EarlierBitmaps WithoutShown(EarlierBitmaps earlier, const PreparedPictures& prepared) {
    for (const std::string& name : ShownNames(prepared)) {
        std::erase(earlier.pending, name);
        if (earlier.marked == name) {
            earlier.marked.reset();
        }
    }
    return earlier;
}

// The bitmaps shown besides the marked one (for monitors of other sizes, or the other monitors'
// own pictures): named as pending for as long as they are shown, so that whoever comes next
// removes them with the mark.
std::vector<std::string> WithMonitorBitmaps(std::vector<std::string> pending,
                                            const PreparedPictures& prepared) {
    const std::optional<std::string> mark = MarkOf(prepared);
    for (std::string& name : ShownNames(prepared)) {
        if (name != mark && std::find(pending.begin(), pending.end(), name) == pending.end()) {
            pending.push_back(std::move(name));
        }
    }
    return pending;
}

// A pending name with nothing there: announced by a step cut short before it wrote, or removed.
bool NothingAt(const std::string& name) noexcept {
    try {
        std::error_code error;
        return !std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(name), error));
    } catch (...) {
        return false;  // kept named: the next reader decides
    }
}

}  // namespace

StepProtocol::StepProtocol(std::filesystem::path statePath, std::int32_t activeWhileRunning,
                           EarlierBitmaps earlier, Undo undo)
    : statePath_(std::move(statePath)),
      undo_(undo),
      activeWhileRunning_(activeWhileRunning),
      nextActive_(activeWhileRunning),
      earlier_(std::move(earlier)) {
    if (undo_ == Undo::ByDiscard && FileExists(statePath_)) {
        stateBefore_ = ReadWholeFile(statePath_, kStateFileByteLimit);
    }
}

void StepProtocol::SaveWhileRunning() const {
    std::vector<std::string> pending = earlier_.pending;
    pending.insert(pending.end(), stepBitmaps_.begin(), stepBitmaps_.end());
    SaveTextLines(statePath_, FormatStateLines(activeWhileRunning_, earlier_.marked, pending));
}

void StepProtocol::Save(std::int32_t active, const std::vector<std::string>& pending) const {
    SaveTextLines(statePath_,
                  FormatStateLines(active, MarkOf(prepared_),
                                   WithMonitorBitmaps(pending, prepared_), monitorPictures_));
}

const PreparedPicture& StepProtocol::Prepare(const std::string& sourcePath,
                                             const Placement& placement,
                                             std::optional<PictureSize> bestCanvas,
                                             std::span<const PictureSize> monitorSizes) {
    stateWriteFailed_ = false;
    std::vector<std::string> announced;
    const auto announce = [&](const std::vector<std::string>& bitmapPaths) {
        const std::size_t before = stepBitmaps_.size();
        stepBitmaps_.insert(stepBitmaps_.end(), bitmapPaths.begin(), bitmapPaths.end());
        try {
            SaveWhileRunning();
        } catch (...) {
            stepBitmaps_.resize(before);
            stateWriteFailed_ = true;
            throw;
        }
        announced = bitmapPaths;
    };
    try {
        prepared_.push_back(PreparePicture(sourcePath, placement, bestCanvas,
                                           GeneratedBitmapFolder(), announce, monitorSizes));
    } catch (...) {
        // The picture's failure leaves nothing at the announced names, and the state file stops
        // naming them; should a file be there after all and refuse to go, it stays named, as an
        // earlier bitmap to remove. Should the save fail, the announcement it keeps is harmless,
        // and the picture's error is the one worth reporting.
        if (!announced.empty()) {
            for (const std::string& name : announced) {
                std::erase(stepBitmaps_, name);
            }
            for (std::string& left : RemovePendingBitmaps(announced)) {
                earlier_.pending.push_back(std::move(left));
            }
            try {
                SaveWhileRunning();
            } catch (...) {
                // Passed over: see above.
            }
        }
        throw;
    }
    placements_.push_back(placement);
    return prepared_.back();
}

void StepProtocol::Record(std::int32_t nextActive) {
    // Without a new picture the earlier one stays the desktop's, its mark with it. With one, the
    // earlier bitmaps stay named until they are gone: as pending now, since the mark is the new
    // bitmap's.
    std::vector<std::string> pending = earlier_.pending;
    std::erase_if(pending, NothingAt);
    try {
        if (prepared_.empty()) {
            SaveTextLines(statePath_,
                          FormatStateLines(nextActive, earlier_.marked, pending, monitorPictures_));
        } else {
            const EarlierBitmaps earlier = WithoutShown(earlier_, prepared_);
            pending = earlier.pending;
            if (earlier.marked) {
                pending.push_back(*earlier.marked);
            }
            Save(nextActive, pending);
        }
    } catch (...) {
        RemoveStepBitmaps();
        throw;
    }
    nextActive_ = nextActive;
}

void StepProtocol::WriteDesktopValues(Registry& registry) const {
    lumora::WriteDesktopValues(registry, prepared_.at(0).bitmapPath,
                               DesktopPlacementOf(placements_.at(0)));
}

void StepProtocol::RemoveEarlier() {
    if (earlier_.Empty()) {
        return;
    }
    const std::string shown = prepared_.empty() ? std::string() : prepared_.front().bitmapPath;
    const std::vector<std::string> remaining =
        RemoveEarlierBitmaps(WithoutShown(earlier_, prepared_), shown);
    try {
        Save(nextActive_, remaining);
    } catch (const Error&) {
        // Passed over: see the header.
    }
    earlier_ = {{}, remaining};
}

void StepProtocol::RemoveStepBitmaps() noexcept {
    RemovePendingBitmaps(stepBitmaps_);
}

void StepProtocol::Discard() noexcept {
    RemoveStepBitmaps();
    if (undo_ == Undo::Never) {
        return;
    }
    try {
        if (stateBefore_) {
            WriteFileAtomically(statePath_, *stateBefore_);
        } else {
            DeleteFileQuietly(statePath_);
        }
    } catch (...) {
        // Passed over: see the header.
    }
}

}  // namespace lumora
