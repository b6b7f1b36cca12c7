#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "configurator/FullScreenWindow.h"
#include "configurator/ListFileDialog.h"
#include "configurator/StartUp.h"
#include "configurator/model/EntryRules.h"
#include "configurator/model/InfoLine.h"
#include "rotation/ManualSteps.h"
#include "rotation/Placement.h"

namespace lumora {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class LumosetModel;
class OptionsDialog;
class PictureBox;
class PictureListTableModel;
class ProgressDialog;
struct PanelView;
class ReportListView;
class ScreenFit;
class SpeedButtonGroup;

// The name the title gives a list without a list file ("Lumora v4.5 :: Без названия.iml"),
// translated. Only shown: nothing is ever written under this name.
inline constexpr char kUntitledListName[] =
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Без названия.iml");

// The main window: file browser, preview, picture list, placement and list buttons, toolbar. It
// shows the model's picture list through a table model and hands every command to the model.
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

    // How often a bulk add lets events run (repaints, the cancel button): after adding files for
    // at least this long. Tests set 0: after every file.
    void setAddingEventInterval(std::chrono::milliseconds interval) {
        addingEventInterval_ = interval;
    }

    // Puts other questions for the list files' names in place of the file dialogs.
    void setListFileQuestions(ListFileQuestion askToSave, ListFileQuestion askToLoad);

protected:
    // While pictures are being added, closing cancels the adding; the window closes once it ends.
    void closeEvent(QCloseEvent* event) override;
    // The frame a window manager puts round the window is known only once it is shown: the window
    // is placed again then, once, for the frame to lie on the screen too.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeOnScreen();
    void placeWithFrame();
    void createControls();
    void createMenus();
    void giveKeysAndTips();
    void startUp();
    // Each placement button with its letter.
    std::array<std::pair<QPushButton*, Placement::Kind>, 4> placementButtons() const;

    void addDoubleClickedFile();
    void addAllFiles();
    void addSelectedFiles();
    void addFiles(std::vector<std::string> paths, AddCommand command);
    void addDroppedFiles(const std::vector<std::string>& paths);
    void addFilesOfTurn();
    void endAdding(const std::string& failure);
    void setAddingRunning(bool running);
    void takeBackAfterAdding();
    void previewCurrentFile();
    void previewSelectedEntry();
    void showPanel(const PanelView& view);
    void showRotationState();
    void showFullScreenView();
    void showDemonstration();
    void showSelectedLetter();
    void setPlacementOfSelected(QPushButton* button, Placement::Kind kind);
    void showOnFullScreen(QScreen& screen, FullScreenPicture picture);
    void removeCurrentPicture();
    void removeSelectedPictures();
    void clearPictureList();
    void saveList();
    void loadList();
    void loadListFile(const QString& file);
    QString listFolder() const;
    void showListFileInTitle(const QString& file);
    void showUntitled();
    void showTitle();
    void enableRotation();
    void disableRotation();
    void showNextPicture();
    void showPreviousPicture();
    void switchPause();
    void reportShownStep(const ShownStep& shown);
    void showOptions();
    void exitProgram();

    LumosetModel& model_;
    OptionsDialog& options_;
    ProgressDialog& progress_;
    FullScreenWindow& fullScreen_;
    // The window's controls, within reach on a screen too small for them.
    ScreenFit* fit_ = nullptr;
    // Whether the window was placed again once its frame was known.
    bool placedWithFrame_ = false;
    // Runs the next turn of a bulk add from the event loop.
    QTimer* addingTurn_ = nullptr;
    std::chrono::milliseconds addingEventInterval_{30};
    // How the window was when the bulk add going on started.
    bool minimisedBeforeAdding_ = false;
    QPointer<QWidget> focusBeforeAdding_;
    ListFileQuestion askToSave_ = AskListFileToSave;
    ListFileQuestion askToLoad_ = AskListFileToLoad;
    // The folder of the list file loaded or saved last; empty before the first.
    QString lastListFolder_;
    // The list file's name as the title shows it.
    QString titleName_;
    // The info line's texts in the window's language.
    InfoLineTexts infoTexts_;

    // Toolbar.
    QToolButton* enableButton_ = nullptr;
    QToolButton* disableButton_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    QToolButton* exitButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QToolButton* pauseButton_ = nullptr;
    // File browser and preview.
    DirectoryListBox* folderList_ = nullptr;
    FileListBox* fileList_ = nullptr;
    DriveComboBox* driveBox_ = nullptr;
    PictureBox* thumbnail_ = nullptr;
    QLabel* infoLine_ = nullptr;
    // Picture list and its buttons.
    PictureListTableModel* pictureRows_ = nullptr;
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
