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

// The delete mark a state file gives the picture: its bitmap, when one was generated.
std::optional<std::string> MarkOf(const std::optional<PreparedPicture>& prepared) {
    if (prepared && prepared->generated) {
        return prepared->bitmapPath;
    }
    return std::nullopt;
}

// The names the prepared picture shows under: an earlier name whose file was gone may have been
// taken again by one of them, and must then not be removed as an earlier bitmap.
std::vector<std::string> ShownNames(const std::optional<PreparedPicture>& prepared) {
    std::vector<std::string> names;
    if (prepared) {
        names = prepared->monitorBitmaps;
        if (prepared->generated) {
            names.push_back(prepared->bitmapPath);
        }
    }
    return names;
}

EarlierBitmaps WithoutShown(EarlierBitmaps earlier,
                            const std::optional<PreparedPicture>& prepared) {
    for (const std::string& name : ShownNames(prepared)) {
        std::erase(earlier.pending, name);
        if (earlier.marked == name) {
            earlier.marked.reset();
        }
    }
    return earlier;
}

// The bitmaps of the picture shown for monitors of other sizes: named as pending for as long as
// they are shown, so that whoever comes next removes them with the mark.
std::vector<std::string> WithMonitorBitmaps(std::vector<std::string> pending,
                                            const std::optional<PreparedPicture>& prepared) {
    if (prepared) {
        pending.insert(pending.end(), prepared->monitorBitmaps.begin(),
                       prepared->monitorBitmaps.end());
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
        prepared_ = PreparePicture(sourcePath, placement, bestCanvas, GeneratedBitmapFolder(),
                                   announce, monitorSizes);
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
    placement_ = placement;
    return *prepared_;
}

void StepProtocol::Record(std::int32_t nextActive) {
    // Without a new picture the earlier one stays the desktop's, its mark with it. With one, the
    // earlier bitmaps stay named until they are gone: as pending now, since the mark is the new
    // bitmap's.
    std::optional<std::string> mark = earlier_.marked;
    std::vector<std::string> pending = earlier_.pending;
    std::erase_if(pending, NothingAt);
    if (prepared_) {
        const EarlierBitmaps earlier = WithoutShown(earlier_, prepared_);
        mark = MarkOf(prepared_);
        pending = earlier.pending;
        if (earlier.marked) {
            pending.push_back(*earlier.marked);
        }
    }
    try {
        SaveTextLines(statePath_,
                      FormatStateLines(nextActive, mark, WithMonitorBitmaps(pending, prepared_)));
    } catch (...) {
        RemoveStepBitmaps();
        throw;
    }
    nextActive_ = nextActive;
}

void StepProtocol::WriteDesktopValues(Registry& registry) const {
    lumora::WriteDesktopValues(registry, prepared_.value().bitmapPath,
                               DesktopPlacementOf(placement_.value()));
}

void StepProtocol::RemoveEarlier() {
    if (earlier_.Empty()) {
        return;
    }
    const std::string shown = prepared_ ? prepared_->bitmapPath : std::string();
    const std::vector<std::string> remaining =
        RemoveEarlierBitmaps(WithoutShown(earlier_, prepared_), shown);
    try {
        SaveTextLines(statePath_, FormatStateLines(nextActive_, MarkOf(prepared_),
                                                   WithMonitorBitmaps(remaining, prepared_)));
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
