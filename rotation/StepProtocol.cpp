#include "rotation/StepProtocol.h"

#include <algorithm>
#include <utility>

#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rotation/DesktopValuesWriter.h"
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

}  // namespace

StepProtocol::StepProtocol(std::filesystem::path statePath, std::int32_t activeWhileRunning,
                           EarlierBitmaps earlier, Undo undo)
    : statePath_(std::move(statePath)),
      undo_(undo),
      activeWhileRunning_(activeWhileRunning),
      nextActive_(activeWhileRunning),
      earlier_(std::move(earlier)) {
    if (undo_ == Undo::ByDiscard && FileExists(statePath_)) {
        stateBefore_ = ReadWholeFile(statePath_);
    }
}

void StepProtocol::SaveWhileRunning() const {
    std::vector<std::string> pending = earlier_.pending;
    pending.insert(pending.end(), stepBitmaps_.begin(), stepBitmaps_.end());
    SaveTextLines(statePath_, FormatStateLines(activeWhileRunning_, earlier_.marked, pending));
}

const PreparedPicture& StepProtocol::Prepare(const std::string& sourcePath,
                                             const Placement& placement,
                                             std::optional<PictureSize> bestCanvas) {
    stateWriteFailed_ = false;
    std::optional<std::string> announced;
    const auto announce = [&](const std::string& bitmapPath) {
        stepBitmaps_.push_back(bitmapPath);
        try {
            SaveWhileRunning();
        } catch (...) {
            stepBitmaps_.pop_back();
            stateWriteFailed_ = true;
            throw;
        }
        announced = bitmapPath;
    };
    try {
        prepared_ =
            PreparePicture(sourcePath, placement, bestCanvas, GeneratedBitmapFolder(), announce);
    } catch (...) {
        // The picture's failure leaves nothing at the announced name, and the state file stops
        // naming it; should the file be there after all and refuse to go, it stays named, as an
        // earlier bitmap to remove. Should the save fail, the announcement it keeps is harmless,
        // and the picture's error is the one worth reporting.
        if (announced) {
            std::erase(stepBitmaps_, *announced);
            for (std::string& left : RemovePendingBitmaps({*announced})) {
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
    // The earlier bitmaps stay named until they are gone: as pending now, since the mark is the
    // new bitmap's.
    std::vector<std::string> pending = earlier_.pending;
    if (earlier_.marked) {
        pending.push_back(*earlier_.marked);
    }
    if (const auto mark = MarkOf(prepared_)) {
        std::erase(pending, *mark);
    }
    try {
        SaveTextLines(statePath_, FormatStateLines(nextActive, MarkOf(prepared_), pending));
    } catch (...) {
        RemoveStepBitmaps();
        throw;
    }
    nextActive_ = nextActive;
}

void StepProtocol::WriteDesktopValues(Registry& registry) const {
    lumora::WriteDesktopValues(registry, prepared_.value().bitmapPath, placement_.value());
}

void StepProtocol::RemoveEarlier() {
    if (earlier_.Empty()) {
        return;
    }
    const std::string shown = prepared_ ? prepared_->bitmapPath : std::string();
    const std::vector<std::string> remaining = RemoveEarlierBitmaps(earlier_, shown);
    try {
        SaveTextLines(statePath_, FormatStateLines(nextActive_, MarkOf(prepared_), remaining));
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
