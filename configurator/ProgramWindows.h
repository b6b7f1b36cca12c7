#pragma once

#include <memory>

#include "configurator/model/LumosetModel.h"

namespace lumora {

class FullScreenWindow;
class MainWindow;
class OptionsDialog;
class ProgressDialog;

// The program's shared state and its four windows, one of each, all hidden at first. The main
// window's start-up runs while it is made; the windows reach each other and the state only
// through what they are given here.
class ProgramWindows {
public:
    // `programFolder`: where the program's own files are (LumosetModel).
    explicit ProgramWindows(const std::filesystem::path& programFolder = ProgramFolder());
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    LumosetModel& model() { return model_; }
    MainWindow& mainWindow() { return *main_; }
    OptionsDialog& optionsDialog() { return *options_; }
    ProgressDialog& progressDialog() { return *progress_; }
    FullScreenWindow& fullScreenWindow() { return *fullScreen_; }

private:
    LumosetModel model_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<ProgressDialog> progress_;
    std::unique_ptr<FullScreenWindow> fullScreen_;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace lumora
