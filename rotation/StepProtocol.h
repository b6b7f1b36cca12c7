#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/PictureSize.h"
#include "platform/Registry.h"
#include "rotation/EarlierBitmaps.h"
#include "rotation/PicturePreparation.h"
#include "rotation/Placement.h"
#include "rotation/StateFile.h"

namespace lumora {

// One crash-safe change of wallpaper, as lumo4's step and lumoset's Enable both make it:
//
//   1. Prepare: every bitmap of the step is named in the state file as pending before anything is
//      written at its name or beside it;
//   2. Record: the state file names the next line, the step's bitmap as its delete mark and the
//      earlier bitmaps it still has to remove as pending;
//   3. WriteDesktopValues: only then do the desktop's values name the bitmap.
//
// Killed at any moment, the step leaves every bitmap of ours named in the state file, so that the
// next step, Enable or Disable removes it (EarlierBitmaps). The state file always keeps naming
// `earlier` until RemoveEarlier() is called after success; a step that removed them itself before
// starting passes only those still there.
//
// A state file that cannot be written is the step's own failure; a picture that cannot be prepared
// is the picture's, and the caller may go on with another (Prepare again).
class StepProtocol {
public:
    // Whether Discard() puts the state file back: Enable is all or nothing, a logon step never
    // undoes and need not read the file a second time.
    enum class Undo { ByDiscard, Never };

    // `activeWhileRunning`: the index the state file names until Record() (lumo4 names its own
    // line, so that an interrupted step runs again). With Undo::ByDiscard the state file's bytes
    // are kept for Discard(): Error naming it when it exists but cannot be read.
    StepProtocol(std::filesystem::path statePath, std::int32_t activeWhileRunning,
                 EarlierBitmaps earlier, Undo undo = Undo::ByDiscard);
    StepProtocol(const StepProtocol&) = delete;
    StepProtocol& operator=(const StepProtocol&) = delete;

    // PreparePicture into the generated-bitmap folder, each bitmap announced first. A step that
    // gives every monitor a picture of its own prepares one after the other, the primary
    // monitor's first: that one is the desktop values' and the delete mark's, the bitmaps of the
    // others are named as pending for as long as they are shown. Throws the
    // error that stopped it: when the picture failed, the announcement is withdrawn and nothing of
    // it is left; when the state file could not be written, StateWriteFailed() tells it apart and
    // nothing was written at all.
    // `monitorSizes`: the session's monitors, for the bitmaps "B" composes for each size.
    const PreparedPicture& Prepare(const std::string& sourcePath, const Placement& placement,
                                   std::optional<PictureSize> bestCanvas,
                                   std::span<const PictureSize> monitorSizes = {});
    bool StateWriteFailed() const { return stateWriteFailed_; }

    // What each monitor shows, for the state file's monitor records (ReadMonitorPictures); none
    // when the one picture is shown on every monitor. A step that prepares nothing names what the
    // monitors still show.
    void ShowOnMonitors(std::vector<MonitorShown> shown) { monitorPictures_ = std::move(shown); }

    // Saves the state file as the step leaves it: `nextActive`, the prepared picture's generated
    // bitmap (if any) as the delete mark, its bitmaps for other monitor sizes and the earlier
    // bitmaps as pending (the next step, Enable or Disable removes them all alike). Without a
    // prepared picture only the index moves on: the earlier mark and pending bitmaps stay as they
    // were, since the desktop still shows them. Should the save fail, the step's bitmaps go at
    // once, since nothing would name them as the wallpaper, and the error is thrown.
    void Record(std::int32_t nextActive);

    // The desktop's values name the prepared picture, in the placement it was prepared for.
    void WriteDesktopValues(Registry& registry) const;

    // Once the step has succeeded: removes the earlier bitmaps (never the one now shown), and the
    // state file stops naming those that are gone. Should that save fail, the names it keeps are
    // harmless: the step itself has succeeded.
    void RemoveEarlier();

    // Once the step has failed as a whole (Enable is all or nothing): removes every bitmap of this
    // step (only ours, see RemovePendingBitmaps) and, with Undo::ByDiscard, puts the state file
    // back as it was when the protocol began, or removes it when there was none. Best effort: what
    // cannot be put back is passed over, since the error being reported is the one that made the
    // undo needed.
    void Discard() noexcept;

private:
    void SaveWhileRunning() const;
    void Save(std::int32_t active, const std::vector<std::string>& pending) const;
    void RemoveStepBitmaps() noexcept;

    std::filesystem::path statePath_;
    std::optional<std::string> stateBefore_;  // nothing: there was no state file
    Undo undo_;
    std::int32_t activeWhileRunning_;
    std::int32_t nextActive_;
    EarlierBitmaps earlier_;
    std::vector<std::string> stepBitmaps_;   // announced by this step, in order
    std::vector<PreparedPicture> prepared_;  // in the monitors' picture order
    std::vector<Placement> placements_;
    std::vector<MonitorShown> monitorPictures_;
    bool stateWriteFailed_ = false;
};

}  // namespace lumora
