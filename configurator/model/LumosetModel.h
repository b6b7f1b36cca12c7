#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/model/BulkAddRun.h"
#include "configurator/model/EntryRules.h"
#include "configurator/model/LumosetCommand.h"
#include "configurator/model/PictureList.h"
#include "configurator/model/TargetResolution.h"
#include "configurator/model/WorkPicture.h"
#include "imaging/PictureFileSize.h"
#include "imaging/RasterBitmap.h"
#include "platform/ProgramFiles.h"
#include "platform/Registry.h"
#include "rotation/ManualSteps.h"

namespace lumora {

// What the options dialog shows at the moment: its radio button and its "show size" tick. New
// entries read it as it stands, accepted or not.
struct EntryChoice {
    PlacementRule rule = PlacementRule::Best;
    bool showSize = true;
};

// The state lumoset's windows share and the rules they act by, without a window: the registry,
// the start and Windows directories, the target resolution, the entry options, the picture list
// and the work picture. The windows show it and call it.
class LumosetModel {
public:
    // `programFolder`: where the program's own files are found (OwnFile), and lumo4 and the logon
    // runner with them.
    explicit LumosetModel(std::filesystem::path programFolder = lumora::ProgramFolder());
    ~LumosetModel();
    LumosetModel(const LumosetModel&) = delete;
    LumosetModel& operator=(const LumosetModel&) = delete;

    // The start-up steps in order: registry, start directory (the current folder), target
    // resolution from the display value, background picture, Windows directory, whether the
    // rotation is on and, when it is, its interval. An error ends it at the failing step; what
    // was done before stays.
    void StartUp();
    // The background picture the thumbnail shows at start; empty until start-up read it.
    const std::optional<RasterBitmap>& Background() const { return background_; }
    // Whether the rotation is on: the state file found at start, then as Enable and Disable left
    // it; nothing when start-up stopped before looking and neither has succeeded since.
    std::optional<bool> RotationOn() const { return rotationOn_; }

    // The registry accessor; opened again if start-up could not open it.
    Registry& RegistryAccessor();
    const std::filesystem::path& StartDirectory() const { return startDirectory_; }
    // One of the program's own files ("not.bmp"), wherever the program was started from.
    std::filesystem::path ProgramFile(const std::filesystem::path& relative) const {
        return OwnFile(relative, programFolder_);
    }
    const std::string& WindowsDirectory() const { return windowsDirectory_; }
    TargetResolution& Target() { return target_; }
    const TargetResolution& Target() const { return target_; }

    const EntryChoice& Choice() const { return choice_; }
    void SetChoice(const EntryChoice& choice) { choice_ = choice; }
    // The options a new entry is decided by: the choice as it stands and the target width.
    EntryOptions CurrentEntryOptions() const;
    // The options dialog's accept: a fixed placement clears the target width; "Лучший вид" and
    // "От разрешения" take the chosen resolution item's size, or read the display value again for
    // "Текущее" or no item (nothing). Error (target unchanged) when that value cannot be read.
    void AcceptOptions(PlacementRule rule, std::optional<ResolutionItem> item);

    // The options' «Смена обоев»: minutes between changes, 0 at logon only. Start-up takes the
    // stored one when the rotation is on; Enable stores it.
    std::int32_t IntervalMinutes() const { return intervalMinutes_; }
    // The options dialog's accept of «Смена обоев» (0, or 1 to kLongestIntervalMinutes): kept
    // for the next Enable and, while the rotation is on, stored at once, so that the logon runner
    // waiting in the session follows it.
    void AcceptInterval(std::int32_t minutes);
    // The options' «Своя картинка на каждом мониторе», kept and stored like the interval.
    bool PerMonitor() const { return perMonitor_; }
    void AcceptPerMonitor(bool perMonitor);
    // The options' «И на экране блокировки», kept and stored like the interval: the lock screen
    // takes the picture from the next change on.
    bool LockScreen() const { return lockScreen_; }
    void AcceptLockScreen(bool lockScreen);

    PictureList& Pictures() { return pictures_; }
    const PictureList& Pictures() const { return pictures_; }
    // Appends the entry a picture file gets by the current options and returns it. A path the
    // list formats cannot hold, or a picture whose size is needed and cannot be read, is refused
    // (Error naming the file) and the list stays as it was.
    const PictureEntry& AddPicture(const std::string& path, std::string_view fallbackLetter);

    // Whether the command may run now: one that waits for a bulk add does not while one runs.
    bool Allows(LumosetCommand command) const;
    // A double-click in the file list: adds the file as AddPicture does with the command's
    // fallback letter. Refused (false, nothing added) with no file or while a bulk add runs.
    bool AddFile(const std::string& path);
    // «Добавить все» / «Добавить выбранные»: starts a run over the files as they are listed now.
    // Refused (false) with no files or while a run goes on: runs never nest.
    bool StartBulkAdd(std::vector<std::string> paths, AddCommand command);
    bool BulkAdding() const { return bulkAdd_.has_value(); }
    // The number of files of the run going on.
    std::size_t BulkAddSize() const;
    // Whether the run has files left and has not been cancelled.
    bool BulkAddGoesOn() const { return bulkAdd_ && !bulkAdd_->Finished(); }
    // Adds the run's next file as AddPicture does; nothing when the run does not go on. After an
    // error the run adds no more.
    void AddNextOfBulkAdd();
    // No further file is added; with `thenClose`, EndBulkAdd tells the program to close.
    void CancelBulkAdd(bool thenClose);
    // Ends the run (none is left going on); true when the program is to close now.
    bool EndBulkAdd();

    // Replaces the list with a list file's entries. False, changing nothing, when there is no such
    // file; an error naming the file (the list unchanged) when it cannot be read or a line has no
    // "|".
    bool LoadList(const std::filesystem::path& file);
    // Writes the list to a list file, replacing it atomically. Error naming the file.
    void SaveList(const std::filesystem::path& file) const;

    // Switches the rotation on with the list's entries; false (nothing done) for an empty list.
    bool EnableRotation(std::mt19937& random);
    bool EnableRotation();  // shuffled from the clock
    void DisableRotation();
    // Shows the desktop values on the running desktop (after Enable, which keeps them).
    void ShowDesktopWallpaper();
    // «Включить»: the rotation on, then its first picture on the desktop at once. False (nothing
    // done) for an empty list. The rotation stays on when the desktop refuses the picture: that
    // error comes once RotationOn() is true.
    bool SwitchRotationOn(std::mt19937& random);
    bool SwitchRotationOn();  // shuffled from the clock

    // Between logons, the toolbar's «Дальше» and «Назад»: the next picture, or the one before
    // the current, shown at once (ManualSteps). They act while paused, and the pause stays. Error
    // RotationOff when the rotation is off.
    ShownStep ShowNextPicture();
    ShownStep ShowPreviousPicture();
    // «Пауза» / «Продолжить»: logons and the timer leave the picture alone while paused.
    void SetPaused(bool paused);
    // Whether the rotation is paused: read at start-up with the rotation, then as SetPaused,
    // Enable and Disable left it.
    bool Paused() const { return paused_; }

    // The picture loaded last by the previews and the demonstration; the full-screen view shows it.
    WorkPicture& Work() { return work_; }
    const WorkPicture& Work() const { return work_; }

private:
    // Where lumo4 and the logon runner are: beside lumoset, or where it is installed.
    std::filesystem::path ApplierFolder() const;

    // Writes a rotation setting now, when the rotation is on.
    void StoreWhileOn(const std::function<void(Registry&)>& write);

    std::filesystem::path programFolder_;
    std::unique_ptr<Registry> registry_;
    std::filesystem::path startDirectory_;
    std::string windowsDirectory_;
    TargetResolution target_;
    std::int32_t intervalMinutes_ = 0;
    bool perMonitor_ = false;
    bool lockScreen_ = false;
    EntryChoice choice_;
    PictureList pictures_;
    // Serves every addition, so that a bulk add keeps one JPEG decoder.
    PictureSizeReader sizes_;
    WorkPicture work_;
    std::optional<RasterBitmap> background_;
    std::optional<bool> rotationOn_;
    bool paused_ = false;
    std::optional<BulkAddRun> bulkAdd_;
};

}  // namespace lumora
