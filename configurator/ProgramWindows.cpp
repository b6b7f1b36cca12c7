#include "configurator/ProgramWindows.h"

#include "configurator/FullScreenWindow.h"
#include "configurator/MainWindow.h"
#include "configurator/OptionsDialog.h"
#include "configurator/ProgressDialog.h"

namespace lumora {

ProgramWindows::ProgramWindows(const std::filesystem::path& programFolder)
    : model_(programFolder),
      options_(std::make_unique<OptionsDialog>(model_)),
      progress_(std::make_unique<ProgressDialog>()),
      fullScreen_(std::make_unique<FullScreenWindow>()),
      main_(std::make_unique<MainWindow>(model_, *options_, *progress_, *fullScreen_)) {
    progress_->setOwner(*main_);
}

// The main window goes first: it may still refer to the others while it closes.
ProgramWindows::~ProgramWindows() {
    main_.reset();
}

}  // namespace lumora
