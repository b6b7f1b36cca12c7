/*
 * Carries the state lumoset's windows share and hands work to the list, list-file, imaging and
 * rotation functions. StartUp fills the registry, folders, target resolution and rotation
 * settings. Every addition passes through AddPicture, directly for a double-click or one file per
 * AddNextOfBulkAdd during a bulk run. The rotation calls all go through RegistryAccessor, which
 * reopens the registry when start-up did not.
 */
#include "configurator/model/LumosetModel.h"

#include <chrono>
#include <utility>

#include "configurator/model/ListFile.h"
#include "configurator/model/RotationActivation.h"
#include "imaging/BmpReader.h"
#include "imaging/PictureFileSize.h"
#include "platform/DisplayResolution.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrefixLock.h"
#include "platform/ProgramFiles.h"
#include "platform/TextEncoding.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"

namespace lumora {

LumosetModel::LumosetModel(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}
LumosetModel::~LumosetModel() = default;

void LumosetModel::StartUp() {
    registry_ = OpenRegistry();
    startDirectory_ = std::filesystem::current_path();
    ReadDisplayResolution(*registry_, target_.width, target_.height);
    background_ = ReadBmp(ProgramFile("pics/fon.bmp"));
    windowsDirectory_ = ReadWindowsDirectory(*registry_);
    // The state file's presence alone sets rotationOn_; only when it is on are the four rotation
    // settings read, otherwise they keep their defaults: interval 0, per-monitor, lock screen and
    // pause off.
    rotationOn_ = FileExists(StateFilePath(windowsDirectory_));
    if (*rotationOn_) {
        intervalMinutes_ = ReadIntervalMinutes(*registry_);
        paused_ = ReadPaused(*registry_);
        perMonitor_ = ReadPerMonitor(*registry_);
        lockScreen_ = ReadLockScreen(*registry_);
    }
}

Registry& LumosetModel::RegistryAccessor() {
    // Covers a StartUp that threw before or inside OpenRegistry, or was never called.
    if (!registry_) {
        registry_ = OpenRegistry();
    }
    return *registry_;
}

EntryOptions LumosetModel::CurrentEntryOptions() const {
    // After AcceptOptions with a fixed placement the width is 0, so no resolution rule applies to
    // new entries.
    return {choice_.rule, choice_.showSize, target_.width};
}

void LumosetModel::AcceptOptions(PlacementRule rule, std::optional<ResolutionItem> item) {
    // A fixed placement clears only the width; the height is left as it was.
    if (rule != PlacementRule::Best && rule != PlacementRule::ByResolution) {
        target_.width = 0;
        return;
    }
    // Works on a copy, so a ReadDisplayResolution that throws leaves target_ unchanged.
    TargetResolution accepted = target_;
    if (item && item->size) {
        accepted = *item->size;
    } else {
        ReadDisplayResolution(RegistryAccessor(), accepted.width, accepted.height);
    }
    target_ = accepted;
}

void LumosetModel::StoreWhileOn(const std::function<void(Registry&)>& write) {
    // When the rotation is off or unknown nothing is written; the caller still keeps the value in
    // its member, and EnableRotation passes it on.
    if (rotationOn_.value_or(false)) {
        // Under the lock and only while the state file is there: a Disable by another lumoset
        // must not be followed by a key holding this value alone.
        const PrefixLock lock;
        if (FileExists(StateFilePath(windowsDirectory_))) {
            write(RegistryAccessor());
        }
    }
}

void LumosetModel::AcceptInterval(std::int32_t minutes) {
    StoreWhileOn([&](Registry& registry) { WriteIntervalMinutes(registry, minutes); });
    // Set after the write, so if the write throws the member keeps its old value.
    intervalMinutes_ = minutes;
}

void LumosetModel::AcceptPerMonitor(bool perMonitor) {
    StoreWhileOn([&](Registry& registry) { WritePerMonitor(registry, perMonitor); });
    perMonitor_ = perMonitor;
}

void LumosetModel::AcceptLockScreen(bool lockScreen) {
    StoreWhileOn([&](Registry& registry) { WriteLockScreen(registry, lockScreen); });
    lockScreen_ = lockScreen;
}

const PictureEntry& LumosetModel::AddPicture(const std::string& path,
                                             std::string_view fallbackLetter) {
    // Both checks and the size read come before Append, so a refused path leaves the list
    // untouched.
    if (!IsValidUtf8(path)) {
        throw Error(ErrorKind::PictureNameNotUtf8, {DisplayableUtf8(path)});
    }
    CheckPathFitsLineFormats(path);
    const EntryOptions options = CurrentEntryOptions();
    std::optional<PictureSize> size;
    if (EntryNeedsPictureSize(options)) {
        // Read only when EntryNeedsPictureSize asks for it; otherwise DecideEntry gets no size and
        // the file is not opened here.
        size = sizes_.Read(PathFromUtf8(path));
    }
    PictureEntryFields fields = DecideEntry(path, fallbackLetter, options, size);
    pictures_.Append(
        {path, std::move(fields.letter), std::move(fields.typeText), std::move(fields.sizeText)});
    // The reference points into the list's storage, which a later Append reallocates when full, so
    // it is only good until the list next changes.
    return pictures_.Entries().back();
}

bool LumosetModel::Allows(LumosetCommand command) const {
    return !BulkAdding() || !WaitsForBulkAdd(command);
}

bool LumosetModel::AddFile(const std::string& path) {
    if (path.empty() || !Allows(LumosetCommand::AddFile)) {
        return false;
    }
    AddPicture(path, FallbackLetterFor(AddCommand::DoubleClick));
    return true;
}

bool LumosetModel::StartBulkAdd(std::vector<std::string> paths, AddCommand command) {
    // Any command other than AddAll is checked as AddSelected, a DoubleClick passed here included.
    const LumosetCommand asked =
        command == AddCommand::AddAll ? LumosetCommand::AddAll : LumosetCommand::AddSelected;
    if (paths.empty() || !Allows(asked)) {
        return false;
    }
    // The run holds the paths as given now; later changes to the file list do not reach it.
    bulkAdd_.emplace(std::move(paths), FallbackLetterFor(command));
    return true;
}

std::size_t LumosetModel::BulkAddSize() const {
    return bulkAdd_ ? bulkAdd_->Size() : 0;
}

void LumosetModel::AddNextOfBulkAdd() {
    if (!BulkAddGoesOn()) {
        return;
    }
    BulkAddRun& run = *bulkAdd_;
    // The file counts as done before it is tried: a refused one is reported once, at the run's end.
    const std::string path = run.NextPath();
    run.Advance();
    try {
        AddPicture(path, run.FallbackLetter());
    } catch (...) {
        // After cancelling, the error goes on to the caller; entries added before it stay in the
        // list.
        run.Cancel(false);
        throw;
    }
}

void LumosetModel::CancelBulkAdd(bool thenClose) {
    if (bulkAdd_) {
        bulkAdd_->Cancel(thenClose);
    }
}

bool LumosetModel::EndBulkAdd() {
    // Read before the reset drops the run along with its close request; with no run the answer is
    // false.
    const bool closeNow = bulkAdd_ && bulkAdd_->ClosesAfter();
    bulkAdd_.reset();
    return closeNow;
}

bool LumosetModel::LoadList(const std::filesystem::path& file) {
    // A missing file returns false before any read; LoadListFile reads every line before Replace,
    // so a bad line leaves the list as it was.
    if (!FileExists(file)) {
        return false;
    }
    pictures_.Replace(LoadListFile(file));
    return true;
}

void LumosetModel::SaveList(const std::filesystem::path& file) const {
    SaveListFile(file, pictures_);
}

bool LumosetModel::EnableRotation(std::mt19937& random) {
    ActivationContext context{
        RegistryAccessor(), windowsDirectory_, ApplierFolder(), {target_.width, target_.height}};
    context.intervalMinutes = intervalMinutes_;
    context.perMonitor = perMonitor_;
    context.lockScreen = lockScreen_;
    if (!lumora::EnableRotation(pictures_.ScheduleSources(), context, random)) {
        return false;
    }
    rotationOn_ = true;
    // The pause is read back from the registry after enabling rather than assumed.
    paused_ = ReadPaused(RegistryAccessor());
    return true;
}

bool LumosetModel::EnableRotation() {
    std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return EnableRotation(random);
}

void LumosetModel::DisableRotation() {
    lumora::DisableRotation(
        {RegistryAccessor(), windowsDirectory_, ApplierFolder(), {target_.width, target_.height}});
    rotationOn_ = false;
    paused_ = false;
}

void LumosetModel::ShowDesktopWallpaper() {
    ApplyDesktopWallpaper(RegistryAccessor());
}

bool LumosetModel::SwitchRotationOn(std::mt19937& random) {
    if (!EnableRotation(random)) {
        return false;
    }
    ShowDesktopWallpaper();
    return true;
}

bool LumosetModel::SwitchRotationOn() {
    std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return SwitchRotationOn(random);
}

ShownStep LumosetModel::ShowNextPicture() {
    return StepAndShow(RegistryAccessor(), WhenPaused::Act);
}

ShownStep LumosetModel::ShowPreviousPicture() {
    return StepBackAndShow(RegistryAccessor());
}

void LumosetModel::SetPaused(bool paused) {
    SetRotationPaused(RegistryAccessor(), paused);
    paused_ = paused;
}

std::filesystem::path LumosetModel::ApplierFolder() const {
    // The folder holding the file the program-file lookup finds for lumo4.
    return ProgramFile("lumo4").parent_path();
}

}  // namespace lumora
