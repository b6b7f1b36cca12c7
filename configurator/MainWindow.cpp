#include "configurator/MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <utility>
#include <vector>

#include "configurator/Fonts.h"
#include "configurator/FullScreenPictures.h"
#include "configurator/FullScreenWindow.h"
#include "configurator/OptionsDialog.h"
#include "configurator/PictureListTableModel.h"
#include "configurator/ProgressDialog.h"
#include "configurator/QtImage.h"
#include "configurator/QtText.h"
#include "configurator/ScreenFit.h"
#include "configurator/WindowLanguage.h"
#include "configurator/model/DesktopColour.h"
#include "configurator/model/EntryRules.h"
#include "configurator/model/FullScreenView.h"
#include "configurator/model/LumosetModel.h"
#include "configurator/model/PreviewPanel.h"
#include "configurator/model/WindowPlacement.h"
#include "configurator/widgets/Bevel.h"
#include "configurator/widgets/DirectoryListBox.h"
#include "configurator/widgets/DriveComboBox.h"
#include "configurator/widgets/ErrorBox.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/FlatToolBar.h"
#include "configurator/widgets/FocusMark.h"
#include "configurator/widgets/FramedFlatButton.h"
#include "configurator/widgets/PictureBox.h"
#include "configurator/widgets/ReportListView.h"
#include "configurator/widgets/SpeedButtonGroup.h"
#include "imaging/RasterBitmap.h"
#include "platform/Files.h"

namespace lumora {

namespace {

const QColor kLime(0x00, 0xff, 0x00);
// The pictures the file list shows, and a drop adds.
const QString kPictureMask = "*.bmp;*.jpg";
const QColor kYellow(0xff, 0xff, 0x00);
const QColor kListSelection(0x00, 0x00, 0x80);

// Black lists with lime text, as the file browser and the picture list are drawn.
void PaintLimeOnBlack(QWidget* widget) {
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        palette.setColor(role, Qt::black);
    }
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, kLime);
    }
    palette.setColor(QPalette::Highlight, kListSelection);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

template <class Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QPushButton* PlacementButton(QWidget* parent, const char* name, const QString& caption,
                             const QRect& bounds) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(bounds);
    button->setFocusPolicy(Qt::TabFocus);
    new Bevel(parent, bounds);
    return button;
}

// The button's key, and a tooltip that names its action and the key.
void GiveKey(QAbstractButton* button, const QKeySequence& keys, const QString& action) {
    button->setShortcut(keys);
    button->setToolTip(action + " (" + keys.toString(QKeySequence::NativeText) + ")");
}

QToolButton* ListButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& bounds) {
    return Named(FramedFlatButton(parent, caption, bounds), name);
}

// A menu item, disabled until it is given a command.
QAction* MenuItem(QMenu* menu, QWidget* owner, const char* name, const QString& caption,
                  const QKeySequence& keys) {
    QAction* action = Named(menu->addAction(caption), name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(false);
    owner->addAction(action);
    return action;
}

}  // namespace

MainWindow::MainWindow(LumosetModel& model, OptionsDialog& options, ProgressDialog& progress,
                       FullScreenWindow& fullScreen)
    : model_(model), options_(options), progress_(progress), fullScreen_(fullScreen) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    showUntitled();
    setFont(InterfaceFont(13));
    infoTexts_ = TranslatedInfoLineTexts();
    fit_ = new ScreenFit(*this, QSize(702, 480));
    placeOnScreen();
    createControls();
    createMenus();
    startUp();
    addingTurn_ = new QTimer(this);
    addingTurn_->setSingleShot(true);
    addingTurn_->setInterval(0);
    connect(addingTurn_, &QTimer::timeout, this, &MainWindow::addFilesOfTurn);
}

MainWindow::~MainWindow() = default;

// The window has its own place on the screen, unless a scaled desktop leaves too few
// device-independent pixels for it there.
void MainWindow::placeOnScreen() {
    fit_->place({190, 118});
}

void MainWindow::placeWithFrame() {
    if (!placedWithFrame_ && isVisible() && frameGeometry() != geometry()) {
        placedWithFrame_ = true;
        placeOnScreen();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeWithFrame();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeWithFrame();
}

void MainWindow::createControls() {
    QWidget* page = fit_->page();
    auto* toolBar = new FlatToolBar(page, QSize(85, 24));
    toolBar->setGeometry(0, 0, 702, 26);
    enableButton_ = Named(toolBar->addButton(tr("Включить"), 0), "enableButton");
    disableButton_ = Named(toolBar->addButton(tr("Выключить"), 85), "disableButton");
    toolBar->addSeparator(170, 8);
    optionsButton_ = Named(toolBar->addButton(tr("Опции"), 178), "optionsButton");
    toolBar->addSeparator(263, 8);
    exitButton_ = Named(toolBar->addButton(tr("Выход"), 271), "exitButton");
    toolBar->addSeparator(356, 8);
    previousButton_ = Named(toolBar->addButton(tr("Назад"), 364), "previousButton");
    nextButton_ = Named(toolBar->addButton(tr("Дальше"), 449), "nextButton");
    pauseButton_ = Named(toolBar->addButton(tr("Пауза"), 534), "pauseButton");

    folderList_ = Named(new DirectoryListBox(page), "folderList");
    folderList_->setGeometry(8, 32, 230, 217);
    PaintLimeOnBlack(folderList_);
    fileList_ = Named(new FileListBox(page), "fileList");
    fileList_->setGeometry(240, 32, 230, 217);
    fileList_->setMask(kPictureMask);
    PaintLimeOnBlack(fileList_);
    driveBox_ = Named(new DriveComboBox(page), "driveBox");
    driveBox_->setGeometry(480, 32, 210, 22);
    PaintLimeOnBlack(driveBox_);
    // The open list is a window of its own and takes no colours from the box.
    PaintLimeOnBlack(driveBox_->view());
    PaintLimeOnBlack(driveBox_->view()->window());
    connect(driveBox_, &DriveComboBox::driveChanged, folderList_, &DirectoryListBox::setDirectory);
    connect(folderList_, &DirectoryListBox::folderChanged, fileList_, &FileListBox::setFolder);
    connect(folderList_, &DirectoryListBox::folderChanged, driveBox_,
            [this] { driveBox_->setDriveOf(folderList_->directory()); });
    folderList_->setFolder(std::filesystem::current_path());

    thumbnail_ = Named(new PictureBox(page), "thumbnail");
    thumbnail_->setGeometry(480, 62, 210, 158);
    thumbnail_->setEnabled(false);
    infoLine_ = Named(new QLabel(page), "infoLine");
    infoLine_->setGeometry(480, 232, 210, 17);
    infoLine_->setAlignment(Qt::AlignCenter);
    infoLine_->setFont(InterfaceFont(11));
    PaintLimeOnBlack(infoLine_);
    QPalette infoPalette = infoLine_->palette();
    infoPalette.setColor(QPalette::WindowText, kYellow);
    infoLine_->setPalette(infoPalette);

    pictureRows_ = new PictureListTableModel(model_.Pictures(), this);
    pictureList_ = Named(new ReportListView(*pictureRows_, {151, 33, 45, 88}, page), "pictureList");
    pictureList_->setGeometry(8, 256, 337, 217);
    pictureList_->setFont(InterfaceFont(11));
    pictureList_->fitCaptions(PictureListTableModel::NameColumn);
    PaintLimeOnBlack(pictureList_);
    // The column captions stay on the window's own colours, as column headers are drawn.
    QPalette captions = pictureList_->header()->palette();
    const QPalette standard = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Text,
                            QPalette::WindowText, QPalette::ButtonText}) {
        captions.setColor(role, standard.color(role));
    }
    pictureList_->header()->setPalette(captions);

    placementLabel_ = Named(new QLabel(tr("Атрибут размещения:"), page), "placementLabel");
    placementLabel_->move(360, 273);
    placementLabel_->adjustSize();
    centerButton_ = PlacementButton(page, "centerButton", tr("По центру"), {360, 292, 106, 22});
    tileButton_ = PlacementButton(page, "tileButton", tr("Рядом"), {472, 292, 106, 22});
    stretchButton_ = PlacementButton(page, "stretchButton", tr("Растянуть"), {584, 292, 106, 22});
    bestButton_ = PlacementButton(page, "bestButton", tr("Лучший вид"), {360, 320, 330, 22});
    placementGroup_ = new SpeedButtonGroup(this);
    for (QPushButton* button : {centerButton_, tileButton_, stretchButton_, bestButton_}) {
        placementGroup_->add(button);
    }
    loadButton_ = ListButton(page, "loadButton", tr("Загрузить"), {360, 352, 145, 22});
    saveButton_ = ListButton(page, "saveButton", tr("Сохранить"), {360, 379, 145, 22});
    clearButton_ = ListButton(page, "clearButton", tr("Очистить список"), {512, 352, 178, 49});
    demonstrationButton_ =
        ListButton(page, "demonstrationButton", tr("Демонстрация"), {360, 408, 330, 64});

    folderList_->setItemDelegate(new FocusMarkDelegate(folderList_));
    fileList_->setItemDelegate(new FocusMarkDelegate(fileList_));
    giveKeysAndTips();

    connect(enableButton_, &QToolButton::clicked, this, &MainWindow::enableRotation);
    connect(disableButton_, &QToolButton::clicked, this, &MainWindow::disableRotation);
    connect(optionsButton_, &QToolButton::clicked, this, &MainWindow::showOptions);
    connect(exitButton_, &QToolButton::clicked, this, &MainWindow::exitProgram);
    connect(previousButton_, &QToolButton::clicked, this, &MainWindow::showPreviousPicture);
    connect(nextButton_, &QToolButton::clicked, this, &MainWindow::showNextPicture);
    connect(pauseButton_, &QToolButton::clicked, this, &MainWindow::switchPause);
    connect(fileList_, &QListWidget::itemDoubleClicked, this, &MainWindow::addDoubleClickedFile);
    connect(fileList_, &FileListBox::fileClicked, this, &MainWindow::previewCurrentFile);
    connect(pictureList_, &QAbstractItemView::doubleClicked, this,
            &MainWindow::previewSelectedEntry);
    connect(thumbnail_, &PictureBox::clicked, this, &MainWindow::showFullScreenView);
    connect(demonstrationButton_, &QToolButton::clicked, this, &MainWindow::showDemonstration);
    connect(pictureList_, &QAbstractItemView::clicked, this, &MainWindow::showSelectedLetter);
    connect(pictureList_, &ReportListView::filesDropped, this, &MainWindow::addDroppedFiles);
    for (const auto& [button, kind] : placementButtons()) {
        connect(button, &QPushButton::clicked, this,
                [this, button, kind] { setPlacementOfSelected(button, kind); });
    }
    connect(clearButton_, &QToolButton::clicked, this, &MainWindow::clearPictureList);
    connect(saveButton_, &QToolButton::clicked, this, &MainWindow::saveList);
    connect(loadButton_, &QToolButton::clicked, this, &MainWindow::loadList);
}

// Every command within reach of the keyboard: the toolbar's and the list buttons' keys, shown in
// their tooltips, and Tab through every control from the toolbar down.
void MainWindow::giveKeysAndTips() {
    GiveKey(enableButton_, QKeySequence("Ctrl+E"),
            tr("Включить смену обоев: перемешать список и показать первую картинку"));
    GiveKey(disableButton_, QKeySequence("Ctrl+D"), tr("Выключить смену обоев"));
    GiveKey(optionsButton_, QKeySequence("Ctrl+O"),
            tr("Как новые картинки получают размещение и для какого разрешения"));
    GiveKey(exitButton_, QKeySequence("Ctrl+Q"), tr("Закрыть программу"));
    GiveKey(previousButton_, QKeySequence("Ctrl+PgUp"),
            tr("Предыдущая картинка: показать ту, что была перед текущей"));
    GiveKey(nextButton_, QKeySequence("Ctrl+PgDown"),
            tr("Следующая картинка: показать её сейчас, как при следующем входе"));
    GiveKey(centerButton_, QKeySequence("Ctrl+1"),
            tr("Выбранные картинки по центру, в своём размере"));
    GiveKey(tileButton_, QKeySequence("Ctrl+2"),
            tr("Выбранные картинки рядом, повторяя их от левого верхнего угла"));
    GiveKey(stretchButton_, QKeySequence("Ctrl+3"),
            tr("Выбранные картинки растянуть на весь экран"));
    GiveKey(bestButton_, QKeySequence("Ctrl+4"),
            tr("Выбранные картинки как можно крупнее, без искажений, на чёрном"));
    GiveKey(loadButton_, QKeySequence("Ctrl+L"),
            tr("Заменить список картинок списком из файла .iml"));
    GiveKey(saveButton_, QKeySequence("Ctrl+S"), tr("Записать список картинок в файл .iml"));
    clearButton_->setToolTip(tr("Убрать из списка все картинки"));
    GiveKey(demonstrationButton_, QKeySequence("F11"),
            tr("Показать выбранную картинку на весь экран, как её разместит смена обоев"));
    for (QToolButton* button : {enableButton_, disableButton_, optionsButton_, exitButton_,
                                previousButton_, nextButton_, pauseButton_}) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    const QList<QWidget*> order{enableButton_,   disableButton_, optionsButton_,      exitButton_,
                                previousButton_, nextButton_,    pauseButton_,        folderList_,
                                fileList_,       driveBox_,      pictureList_,        centerButton_,
                                tileButton_,     stretchButton_, bestButton_,         loadButton_,
                                saveButton_,     clearButton_,   demonstrationButton_};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::createMenus() {
    fileListMenu_ = Named(new QMenu(this), "fileListMenu");
    convertToBitmap_ = MenuItem(fileListMenu_, fileList_, "convertToBitmap",
                                tr("Конвертировать в Bitmap"), QKeySequence("Ctrl+B"));
    convertToJpeg_ = MenuItem(fileListMenu_, fileList_, "convertToJpeg",
                              tr("Конвертировать в Jpeg"), QKeySequence("Ctrl+J"));
    deleteFile_ = MenuItem(fileListMenu_, fileList_, "deleteFile", tr("Удалить файл"),
                           QKeySequence(Qt::Key_Delete));
    addAll_ =
        MenuItem(fileListMenu_, fileList_, "addAll", tr("Добавить все"), QKeySequence("Ctrl+Ins"));
    addSelected_ = MenuItem(fileListMenu_, fileList_, "addSelected", tr("Добавить выбранные"),
                            QKeySequence(Qt::Key_Insert));
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        fileListMenu_->popup(fileList_->viewport()->mapToGlobal(at));
    });

    pictureListMenu_ = Named(new QMenu(this), "pictureListMenu");
    removeCurrent_ = MenuItem(pictureListMenu_, pictureList_, "removeCurrent",
                              tr("Удалить текущую картинку"), QKeySequence(Qt::Key_Delete));
    removeSelected_ = MenuItem(pictureListMenu_, pictureList_, "removeSelected",
                               tr("Удалить выбранные картинки"), QKeySequence("Shift+Del"));
    changePath_ = MenuItem(pictureListMenu_, pictureList_, "changePath",
                           tr("Изменить путь к выбранным картинкам"), QKeySequence());
    for (QAction* command : {addAll_, addSelected_}) {
        command->setEnabled(true);
    }
    connect(addAll_, &QAction::triggered, this, &MainWindow::addAllFiles);
    connect(addSelected_, &QAction::triggered, this, &MainWindow::addSelectedFiles);
    connect(&progress_, &ProgressDialog::cancelRequested, this,
            [this] { model_.CancelBulkAdd(false); });
    connect(&progress_, &ProgressDialog::hiddenAfterRun, this, &MainWindow::takeBackAfterAdding);
    // Changing the paths of entries is not offered: the item stays, disabled.
    for (QAction* command : {removeCurrent_, removeSelected_}) {
        command->setEnabled(true);
    }
    connect(removeCurrent_, &QAction::triggered, this, &MainWindow::removeCurrentPicture);
    connect(removeSelected_, &QAction::triggered, this, &MainWindow::removeSelectedPictures);
    pictureList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pictureList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pictureListMenu_->popup(pictureList_->viewport()->mapToGlobal(at));
    });
}

// A failing step ends start-up there; the window shows what was reached.
void MainWindow::startUp() {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    RunHandler(this, [this] { model_.StartUp(); });
    if (model_.Background()) {
        thumbnail_->setPicture(ToQImage(*model_.Background()));
    }
    showRotationState();
}

// Before start-up has looked, the buttons stay as they are. The pause shows in its button, which
// then resumes, and in the title.
void MainWindow::showRotationState() {
    if (const auto rotationOn = model_.RotationOn()) {
        disableButton_->setEnabled(*rotationOn);
        enableButton_->setEnabled(!*rotationOn);
        for (QToolButton* button : {previousButton_, nextButton_, pauseButton_}) {
            button->setEnabled(*rotationOn);
        }
    }
    const bool paused = model_.Paused();
    pauseButton_->setText(paused ? tr("Продолжить") : tr("Пауза"));
    GiveKey(pauseButton_, QKeySequence("Ctrl+P"),
            paused ? tr("Продолжить смену обоев: при входе снова новая картинка")
                   : tr("Пауза: оставить эту картинку, пока пауза не снята"));
    showTitle();
}

void MainWindow::addPictureEntry(const std::string& path, std::string_view fallbackLetter) {
    model_.AddPicture(path, fallbackLetter);
}

void MainWindow::addDoubleClickedFile() {
    RunHandler(this, [this] { model_.AddFile(fileList_->currentPath()); });
}

void MainWindow::previewCurrentFile() {
    RunHandler(this,
               [this] { showPanel(PreviewFile(model_, fileList_->currentPath(), infoTexts_)); });
}

void MainWindow::previewSelectedEntry() {
    RunHandler(this, [this] {
        const int row = pictureList_->firstSelectedRow();
        if (row >= 0) {
            showPanel(PreviewEntry(model_, static_cast<std::size_t>(row), infoTexts_));
        }
    });
}

void MainWindow::showPanel(const PanelView& view) {
    if (view.thumbnailEnabled) {
        thumbnail_->setEnabled(*view.thumbnailEnabled);
    }
    if (view.infoLine) {
        infoLine_->setText(ToQString(*view.infoLine));
    }
    thumbnail_->setPicture(ToQImage(view.thumbnail));
}

// The picture of the thumbnail over the screen this window is on, in its physical pixels.
void MainWindow::showFullScreenView() {
    RunHandler(this, [this] {
        QScreen& shownOn = *screen();
        const PictureSize size = PhysicalSize(shownOn);
        const Rect rectangle = PrepareFullScreenView(model_.Work(), size);
        showOnFullScreen(shownOn, ScaledPicture(model_.Work().Pixels(), rectangle, size));
    });
}

// Both full-screen pictures lie on the desktop's own colour, read anew each time.
void MainWindow::showOnFullScreen(QScreen& screen, FullScreenPicture picture) {
    const DesktopColour colour = ReadDesktopColour(model_.RegistryAccessor());
    fullScreen_.showPicture(screen, QColor(colour.red, colour.green, colour.blue),
                            std::move(picture));
}

// The selected entry laid out by its letter. Nothing selected, or its file gone: nothing happens;
// a damaged file is reported before the window shows.
void MainWindow::showDemonstration() {
    RunHandler(this, [this] {
        const int row = pictureList_->firstSelectedRow();
        if (row < 0) {
            return;
        }
        QScreen& shownOn = *screen();
        const PictureSize size = PhysicalSize(shownOn);
        const bool primary = &shownOn == QGuiApplication::primaryScreen();
        const auto layout =
            PrepareDemonstration(model_, static_cast<std::size_t>(row), size, primary);
        if (!layout) {
            return;
        }
        const WorkPicture& work = model_.Work();
        showOnFullScreen(shownOn, DemonstrationPicture(work.Pixels(), work.Size(), *layout, size));
    });
}

std::array<std::pair<QPushButton*, Placement::Kind>, 4> MainWindow::placementButtons() const {
    using Kind = Placement::Kind;
    return {{{centerButton_, Kind::Centred},
             {tileButton_, Kind::Tiled},
             {stretchButton_, Kind::Stretched},
             {bestButton_, Kind::Best}}};
}

void MainWindow::addAllFiles() {
    std::vector<int> all(static_cast<std::size_t>(fileList_->count()));
    std::iota(all.begin(), all.end(), 0);
    addFiles(fileList_->pathsAt(all), AddCommand::AddAll);
}

void MainWindow::addSelectedFiles() {
    addFiles(fileList_->pathsAt(fileList_->selectedIndices()), AddCommand::AddSelected);
}

// Files and folders dropped on the picture list, from a file manager: a list file among them is
// loaded as «Загрузить» does, and nothing else is added; otherwise the pictures are added in one
// run by the rules of the adding commands, the files as «Добавить выбранные» adds them, and a
// folder's pictures (not its subfolders') in the file list's order as «Добавить все» does; what
// the file list would not show is passed over.
void MainWindow::addDroppedFiles(const std::vector<std::string>& paths) {
    RunHandler(this, [this, &paths] {
        const auto listFile = std::find_if(paths.begin(), paths.end(), [](const std::string& path) {
            std::error_code notAFolder;
            return NameMatches(path, "*.iml") && !std::filesystem::is_directory(path, notAFolder);
        });
        if (listFile != paths.end()) {
            loadListFile(ToQString(*listFile));
            return;
        }
        std::vector<std::string> pictures;
        bool onlyFolders = true;
        for (const std::string& path : paths) {
            std::error_code notAFolder;
            if (std::filesystem::is_directory(path, notAFolder)) {
                for (std::string& picture : FilesMatching(path, kPictureMask)) {
                    pictures.push_back(std::move(picture));
                }
            } else if (NameMatches(path, kPictureMask)) {
                pictures.push_back(path);
                onlyFolders = false;
            }
        }
        addFiles(std::move(pictures), onlyFolders ? AddCommand::AddAll : AddCommand::AddSelected);
    });
}

// The files are those listed when the command was given: browsing during the run changes nothing.
// The run goes in turns of the event loop rather than a loop that lets events run inside it: a
// handler called meanwhile never finds an addition half done, and cannot start another run. A turn
// adds files for at least the event interval, which keeps the dialog painting and the cancel
// button answering without costing each file a round of the event loop; the gauge shows the count
// at the end of each turn. The list repaints once, when the run ends. The options are read afresh
// for every file.
void MainWindow::addFiles(std::vector<std::string> paths, AddCommand command) {
    const auto files = static_cast<int>(paths.size());
    if (!model_.StartBulkAdd(std::move(paths), command)) {
        return;
    }
    setAddingRunning(true);
    minimisedBeforeAdding_ = isMinimized();
    focusBeforeAdding_ = focusWidget();
    progress_.startRun(files);
    pictureList_->beginUpdate();
    addingTurn_->start();
}

void MainWindow::addFilesOfTurn() {
    std::string failure;
    try {
        QElapsedTimer turn;
        turn.start();
        while (model_.BulkAddGoesOn()) {
            model_.AddNextOfBulkAdd();
            progress_.advance();
            if (turn.elapsed() >= addingEventInterval_.count()) {
                break;
            }
        }
    } catch (const std::exception& error) {
        failure = ErrorText(error);
    }
    progress_.showProgress();
    if (failure.empty() && model_.BulkAddGoesOn()) {
        addingTurn_->start();
        return;
    }
    endAdding(failure);
}

// The window takes the focus back once the dialog is hidden (takeBackAfterAdding).
void MainWindow::endAdding(const std::string& failure) {
    pictureList_->endUpdate();
    progress_.endRun();
    const bool closeNow = model_.EndBulkAdd();
    setAddingRunning(false);
    if (!failure.empty()) {
        ShowError(this, failure);
    }
    if (closeNow) {
        close();
    }
}

// The window comes back as the run found it: restored when the run minimised it (the dialog, its
// transient, takes it down with it), active, and the keys with the control that had them.
void MainWindow::takeBackAfterAdding() {
    // A message box about the run has the focus: the window gets it back when the box closes.
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    if (isMinimized() && !minimisedBeforeAdding_) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
    }
    raise();
    activateWindow();
    if (focusBeforeAdding_ != nullptr) {
        focusBeforeAdding_->setFocus(Qt::OtherFocusReason);
    }
}

// Each command that waits for the run is disabled while it goes on, and gets back the state it
// had before.
void MainWindow::setAddingRunning(bool running) {
    static constexpr const char* kBlockedWhileAdding = "blockedWhileAdding";
    const std::vector<std::pair<QObject*, LumosetCommand>> commands{
        {addAll_, LumosetCommand::AddAll},
        {addSelected_, LumosetCommand::AddSelected},
        {removeCurrent_, LumosetCommand::RemoveCurrent},
        {removeSelected_, LumosetCommand::RemoveSelected},
        {clearButton_, LumosetCommand::ClearList},
        {loadButton_, LumosetCommand::LoadList},
        {saveButton_, LumosetCommand::SaveList},
        {demonstrationButton_, LumosetCommand::Demonstration},
        {enableButton_, LumosetCommand::Enable},
        {disableButton_, LumosetCommand::Disable},
        {optionsButton_, LumosetCommand::Options},
        {exitButton_, LumosetCommand::Exit}};
    for (const auto& [command, kind] : commands) {
        if (!WaitsForBulkAdd(kind)) {
            continue;
        }
        const bool enabled = running ? false : command->property(kBlockedWhileAdding).toBool();
        if (auto* action = qobject_cast<QAction*>(command)) {
            if (running) {
                action->setProperty(kBlockedWhileAdding, action->isEnabled());
            }
            action->setEnabled(enabled);
        } else if (auto* widget = qobject_cast<QWidget*>(command)) {
            if (running) {
                widget->setProperty(kBlockedWhileAdding, widget->isEnabled());
            }
            widget->setEnabled(enabled);
        }
    }
}

// While pictures are being added, closing cancels the adding; the window closes once it has
// ended.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (model_.BulkAdding()) {
        model_.CancelBulkAdd(true);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The buttons show the letter of the first selected entry; a letter without a button (an empty
// one, or one a list file gave) leaves them as they are.
void MainWindow::showSelectedLetter() {
    const int row = pictureList_->firstSelectedRow();
    if (row < 0) {
        return;
    }
    const Placement placement(model_.Pictures().At(static_cast<std::size_t>(row)).letter);
    for (const auto& [button, kind] : placementButtons()) {
        if (placement.Is(kind)) {
            button->setChecked(true);
        }
    }
}

// The click has already put the button down or up; the letter goes on the selected entries
// either way. With nothing selected the button only comes up again.
void MainWindow::setPlacementOfSelected(QPushButton* button, Placement::Kind kind) {
    const std::vector<int> rows = pictureList_->selectedRows();
    if (rows.empty()) {
        button->setChecked(false);
        return;
    }
    model_.Pictures().SetLetter(std::vector<std::size_t>(rows.begin(), rows.end()),
                                Placement::LetterOf(kind));
}

void MainWindow::removeCurrentPicture() {
    const int row = pictureList_->firstSelectedRow();
    if (row < 0 || !model_.Allows(LumosetCommand::RemoveCurrent)) {
        return;
    }
    model_.Pictures().RemoveAt(static_cast<std::size_t>(row));
}

void MainWindow::removeSelectedPictures() {
    if (!model_.Allows(LumosetCommand::RemoveSelected)) {
        return;
    }
    const std::vector<int> rows = pictureList_->selectedRows();
    model_.Pictures().RemoveRows(std::vector<std::size_t>(rows.begin(), rows.end()));
}

void MainWindow::clearPictureList() {
    if (!model_.Allows(LumosetCommand::ClearList)) {
        return;
    }
    model_.Pictures().Clear();
    showUntitled();
}

void MainWindow::setListFileQuestions(ListFileQuestion askToSave, ListFileQuestion askToLoad) {
    askToSave_ = std::move(askToSave);
    askToLoad_ = std::move(askToLoad);
}

void MainWindow::saveList() {
    RunHandler(this, [this] {
        const QString file = askToSave_(this, listFolder());
        if (file.isEmpty()) {
            return;
        }
        model_.SaveList(PathFromUtf8(ToUtf8(file)));
        showListFileInTitle(file);
    });
}

// The list is replaced only once the whole file has been read and checked.
void MainWindow::loadList() {
    RunHandler(this, [this] {
        if (!model_.Allows(LumosetCommand::LoadList)) {
            return;
        }
        const QString file = askToLoad_(this, listFolder());
        if (!file.isEmpty()) {
            loadListFile(file);
        }
    });
}

void MainWindow::loadListFile(const QString& file) {
    if (model_.Allows(LumosetCommand::LoadList) && model_.LoadList(PathFromUtf8(ToUtf8(file)))) {
        showListFileInTitle(file);
    }
}

// Where the list-file dialogs start: the folder of the list loaded or saved last, else the start
// directory.
QString MainWindow::listFolder() const {
    return lastListFolder_.isEmpty() ? ToQString(PathToUtf8(model_.StartDirectory()))
                                     : lastListFolder_;
}

void MainWindow::showListFileInTitle(const QString& file) {
    lastListFolder_ = QFileInfo(file).absolutePath();
    titleName_ = QFileInfo(file).fileName();
    showTitle();
}

void MainWindow::showUntitled() {
    titleName_ = tr(kUntitledListName);
    showTitle();
}

void MainWindow::showTitle() {
    setWindowTitle(QString::fromUtf8(kApplicationTitle) + " :: " + titleName_ +
                   (model_.Paused() ? tr(" (пауза)") : QString()));
}

// The buttons follow the rotation's state even when the desktop refused the first picture; the
// info line says what was done, or why nothing was.
void MainWindow::enableRotation() {
    bool emptyList = false;
    RunHandler(this, [this, &emptyList] {
        if (model_.Allows(LumosetCommand::Enable)) {
            emptyList = !model_.SwitchRotationOn();
        }
    });
    if (emptyList) {
        infoLine_->setText(tr("Список пуст: включать нечего"));
    } else if (model_.RotationOn().value_or(false)) {
        infoLine_->setText(tr("Обои меняются, картинок: %1").arg(model_.Pictures().Size()));
    }
    showRotationState();
}

void MainWindow::disableRotation() {
    RunHandler(this, [this] {
        if (model_.Allows(LumosetCommand::Disable)) {
            model_.DisableRotation();
            infoLine_->setText(tr("Обои больше не меняются"));
        }
    });
    showRotationState();
}

// The picture is shown at once; the info line says when some were passed over, or when there is
// no desktop to show it on yet. The pause stays as it was.
void MainWindow::showNextPicture() {
    RunHandler(this, [this] {
        if (model_.Allows(LumosetCommand::NextPicture)) {
            reportShownStep(model_.ShowNextPicture());
        }
    });
}

void MainWindow::showPreviousPicture() {
    RunHandler(this, [this] {
        if (model_.Allows(LumosetCommand::PreviousPicture)) {
            reportShownStep(model_.ShowPreviousPicture());
        }
    });
}

void MainWindow::reportShownStep(const ShownStep& shown) {
    if (!shown.step.passedOver.empty()) {
        infoLine_->setText(tr("Пропущено картинок: %1").arg(shown.step.passedOver.size()));
    } else if (shown.step.valuesWritten && !shown.shown) {
        infoLine_->setText(tr("Картинка будет показана при входе"));
    }
}

void MainWindow::switchPause() {
    RunHandler(this, [this] {
        if (model_.Allows(LumosetCommand::Pause)) {
            model_.SetPaused(!model_.Paused());
            infoLine_->setText(model_.Paused() ? tr("Смена обоев на паузе")
                                               : tr("Смена обоев продолжается"));
        }
    });
    showRotationState();
}

void MainWindow::showOptions() {
    options_.showInFront();
}

void MainWindow::exitProgram() {
    close();
}

}  // namespace lumora
