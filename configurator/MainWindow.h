#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "configurator/ListFileDialog.h"
#include "configurator/StartUp.h"

namespace lumora {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class FullScreenWindow;
class LumosetModel;
class OptionsDialog;
class PictureBox;
class ProgressDialog;
struct Preview;
class ReportListView;
class SpeedButtonGroup;

// The main window's title for a list without a list file.
inline constexpr char kUntitledWindowTitle[] = "Lumora v4.5 :: Без названия.iml";

// The main window: file browser, preview, picture list, placement and list buttons, toolbar. It
// shows the model's picture list, row for row, and hands every command to the model.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(LumosetModel& model, OptionsDialog& options, ProgressDialog& progress,
               FullScreenWindow& fullScreen);
    ~MainWindow() override;

    // Appends the entry the picture gets by the current options and its row. Refused with an
    // error naming the file (nothing added) for a path the list formats cannot hold, or an
    // unreadable picture when its size is needed.
    void addPictureEntry(const std::string& path, std::string_view fallbackLetter);

    // Puts other questions for the list files' names in place of the file dialogs.
    void setListFileQuestions(ListFileQuestion askToSave, ListFileQuestion askToLoad);

private:
    void createControls();
    void createMenus();
    void startUp();
    void appendRow(std::size_t entry);
    // Each placement button with its letter.
    std::array<std::pair<QPushButton*, const char*>, 4> placementButtons() const;

    void addDoubleClickedFile();
    void previewCurrentFile();
    void previewSelectedEntry();
    void showPreview(const Preview& preview);
    void showNoPicture();
    void showFullScreenView();
    void showDemonstration();
    void showSelectedLetter();
    void setPlacementOfSelected(QPushButton* button, const char* letter);
    void removeCurrentPicture();
    void removeSelectedPictures();
    void clearPictureList();
    void saveList();
    void loadList();
    void showAllRows();
    void showListFileInTitle(const QString& file);
    void enableRotation();
    void disableRotation();
    void showOptions();
    void exitProgram();

    LumosetModel& model_;
    OptionsDialog& options_;
    ProgressDialog& progress_;
    FullScreenWindow& fullScreen_;
    ListFileQuestion askToSave_ = AskListFileToSave;
    ListFileQuestion askToLoad_ = AskListFileToLoad;

    // Toolbar.
    QToolButton* enableButton_ = nullptr;
    QToolButton* disableButton_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* exitButton_ = nullptr;
    // File browser and preview.
    DirectoryListBox* folderList_ = nullptr;
    FileListBox* fileList_ = nullptr;
    DriveComboBox* driveBox_ = nullptr;
    PictureBox* thumbnail_ = nullptr;
    QLabel* infoLine_ = nullptr;
    // Picture list and its buttons.
    ReportListView* pictureList_ = nullptr;
    QLabel* placementLabel_ = nullptr;
    QPushButton* centerButton_ = nullptr;
    QPushButton* tileButton_ = nullptr;
    QPushButton* stretchButton_ = nullptr;
    QPushButton* bestButton_ = nullptr;
    SpeedButtonGroup* placementGroup_ = nullptr;
    QToolButton* loadButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QToolButton* clearButton_ = nullptr;
    QToolButton* demonstrationButton_ = nullptr;
    // Context menus of the file list and of the picture list.
    QMenu* fileListMenu_ = nullptr;
    QAction* convertToBitmap_ = nullptr;
    QAction* convertToJpeg_ = nullptr;
    QAction* deleteFile_ = nullptr;
    QAction* addAll_ = nullptr;
    QAction* addSelected_ = nullptr;
    QMenu* pictureListMenu_ = nullptr;
    QAction* removeCurrent_ = nullptr;
    QAction* removeSelected_ = nullptr;
    QAction* changePath_ = nullptr;
};

}  // namespace lumora
