#include "configurator/OptionsDialog.h"

#include <QFrame>

#include "configurator/Fonts.h"
#include "configurator/ScreenFit.h"
#include "configurator/WindowLanguage.h"
#include "configurator/model/ChangeInterval.h"
#include "configurator/model/LumosetModel.h"
#include "configurator/model/TargetResolution.h"
#include "configurator/widgets/ErrorBox.h"
#include "configurator/widgets/FramedFlatButton.h"

namespace lumora {

namespace {

QRadioButton* Choice(QWidget* parent, const char* name, const QString& caption,
                     const QRect& bounds) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    // The designed boxes are tight for this font; keep the left and top, let the caption fit.
    button->setGeometry(bounds.x(), bounds.y() - 2, std::max(bounds.width(), 170),
                        bounds.height() + 4);
    return button;
}

QToolButton* DialogButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& bounds) {
    QToolButton* button = FramedFlatButton(parent, caption, bounds);
    button->setObjectName(name);
    return button;
}

}  // namespace

OptionsDialog::OptionsDialog(LumosetModel& model) : model_(model) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Опции"));
    setFont(InterfaceFont(13));
    // Outer 392 x 478 less a 4-pixel border on each side and a 23-pixel caption bar.
    fit_ = new ScreenFit(*this, QSize(384, 451));
    QWidget* page = fit_->page();
    move(291, 157);

    placementBox_ = new QGroupBox(tr("Атрибут добавляемого файла"), page);
    placementBox_->setObjectName("placementBox");
    placementBox_->setGeometry(7, 13, 370, 180);
    alwaysCenter_ =
        Choice(placementBox_, "alwaysCenter", tr("Всегда по центру"), {13, 26, 156, 14});
    alwaysTile_ = Choice(placementBox_, "alwaysTile", tr("Всегда рядом"), {13, 52, 156, 14});
    alwaysStretch_ =
        Choice(placementBox_, "alwaysStretch", tr("Всегда растянуть"), {13, 78, 172, 14});
    auto* divider = new QFrame(placementBox_);
    divider->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    divider->setGeometry(0, 104, 369, 2);
    bestFit_ = Choice(placementBox_, "bestFit", tr("Лучший вид"), {13, 120, 153, 17});
    byResolution_ = Choice(placementBox_, "byResolution", tr("От разрешения"), {13, 146, 137, 14});
    bestFit_->setChecked(true);

    showSize_ = new QCheckBox(tr("Показывать размер"), placementBox_);
    showSize_->setObjectName("showSize");
    showSize_->setGeometry(193, 50, 170, 17);
    showSize_->setChecked(true);
    showSize_->setEnabled(false);
    resolutionLabel_ = new QLabel(tr("Разрешение:"), placementBox_);
    resolutionLabel_->setObjectName("resolutionLabel");
    resolutionLabel_->move(216, 122);
    resolutionLabel_->adjustSize();
    resolutionBox_ = new QComboBox(placementBox_);
    resolutionBox_->setObjectName("resolutionBox");
    resolutionBox_->setEditable(false);
    for (const ResolutionItem& item : ResolutionItems()) {
        resolutionBox_->addItem(WindowText(ResolutionItemText(item)));
    }
    resolutionBox_->setMaxVisibleItems(resolutionBox_->count());
    resolutionBox_->setGeometry(216, 138, 117, 22);
    resolutionBox_->setCurrentIndex(-1);

    // How often the rotation changes the picture: a rotation setting, like the resolution taken
    // on accept; a count of minutes offered or typed.
    changeBox_ = new QGroupBox(tr("Смена обоев"), page);
    changeBox_->setObjectName("changeBox");
    changeBox_->setGeometry(7, 203, 370, 110);
    changeAtLogon_ =
        Choice(changeBox_, "changeAtLogon", tr("при входе в систему"), {13, 26, 200, 14});
    changeEveryMinutes_ = new QRadioButton(tr("каждые"), changeBox_);
    changeEveryMinutes_->setObjectName("changeEveryMinutes");
    changeEveryMinutes_->setAccessibleName(tr("каждые N минут"));
    changeEveryMinutes_->setGeometry(13, 50, 76, 18);
    intervalBox_ = new QComboBox(changeBox_);
    intervalBox_->setObjectName("intervalBox");
    intervalBox_->setEditable(true);
    intervalBox_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::int32_t minutes : OfferedIntervalMinutes()) {
        intervalBox_->addItem(QString::number(minutes));
    }
    intervalBox_->setGeometry(92, 48, 70, 22);
    minutesLabel_ = new QLabel(tr("минут"), changeBox_);
    minutesLabel_->setObjectName("minutesLabel");
    minutesLabel_->move(170, 52);
    minutesLabel_->adjustSize();
    minutesLabel_->setBuddy(intervalBox_);
    changeAtLogon_->setChecked(true);
    intervalBox_->setEditText(QString::number(kDefaultIntervalMinutes));
    intervalBox_->setEnabled(false);
    // The lock screen follows the changes too, when the user asks for it: it is theirs otherwise.
    lockScreen_ = new QCheckBox(tr("И на экране блокировки"), changeBox_);
    lockScreen_->setObjectName("lockScreen");
    lockScreen_->move(13, 78);
    lockScreen_->adjustSize();

    // Several monitors: the one picture on all, or each its own from the list, a rotation setting
    // like the interval.
    monitorsBox_ = new QGroupBox(tr("Несколько мониторов"), page);
    monitorsBox_->setObjectName("monitorsBox");
    monitorsBox_->setGeometry(7, 319, 370, 80);
    onePicture_ = Choice(monitorsBox_, "onePicture", tr("Одна картинка на всех мониторах"),
                         {13, 26, 340, 14});
    picturePerMonitor_ = Choice(monitorsBox_, "picturePerMonitor",
                                tr("Своя картинка на каждом мониторе"), {13, 52, 340, 14});
    onePicture_->setChecked(true);

    standardButton_ = DialogButton(page, "standardButton", tr("Стандарт"), {122, 414, 78, 26});
    cancelButton_ = DialogButton(page, "cancelButton", tr("Отмена"), {207, 414, 78, 26});
    acceptButton_ = DialogButton(page, "acceptButton", tr("Принять"), {292, 414, 78, 26});

    for (QRadioButton* fixed : {alwaysCenter_, alwaysTile_, alwaysStretch_}) {
        connect(fixed, &QRadioButton::clicked, this, &OptionsDialog::chooseFixedPlacement);
    }
    for (QRadioButton* resolution : {byResolution_, bestFit_}) {
        connect(resolution, &QRadioButton::clicked, this,
                &OptionsDialog::chooseResolutionPlacement);
    }
    for (QRadioButton* choice :
         {alwaysCenter_, alwaysTile_, alwaysStretch_, bestFit_, byResolution_}) {
        connect(choice, &QRadioButton::toggled, this, &OptionsDialog::publishChoice);
    }
    connect(showSize_, &QCheckBox::toggled, this, &OptionsDialog::publishChoice);
    connect(changeAtLogon_, &QRadioButton::clicked, this, &OptionsDialog::chooseChangeAtLogon);
    connect(changeEveryMinutes_, &QRadioButton::clicked, this,
            &OptionsDialog::chooseChangeEveryMinutes);
    connect(acceptButton_, &QToolButton::clicked, this, &OptionsDialog::accept);
    connect(standardButton_, &QToolButton::clicked, this, &OptionsDialog::restoreStandard);
    connect(cancelButton_, &QToolButton::clicked, this, &OptionsDialog::cancel);
    publishChoice();
}

PlacementRule OptionsDialog::rule() const {
    if (alwaysCenter_->isChecked()) {
        return PlacementRule::AlwaysCenter;
    }
    if (alwaysTile_->isChecked()) {
        return PlacementRule::AlwaysTile;
    }
    if (alwaysStretch_->isChecked()) {
        return PlacementRule::AlwaysStretch;
    }
    if (byResolution_->isChecked()) {
        return PlacementRule::ByResolution;
    }
    return PlacementRule::Best;
}

void OptionsDialog::showInFront() {
    // Shown while minimised it would stay minimised, out of the user's reach.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showRotationSettings();
    show();
    placeOnScreen();
    raise();
    activateWindow();
}

// At its own place where it fits, else moved onto the screen: its caption bar and, by scrolling,
// its buttons in reach however small the screen.
void OptionsDialog::placeOnScreen() {
    fit_->place({frameGeometry().x(), frameGeometry().y()});
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeWithFrame();
}

void OptionsDialog::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeWithFrame();
}

// The frame a window manager puts round the dialog is known only once it is shown: the dialog is
// placed again then, once.
void OptionsDialog::placeWithFrame() {
    if (!placedWithFrame_ && isVisible() && frameGeometry() != geometry()) {
        placedWithFrame_ = true;
        placeOnScreen();
    }
}

void OptionsDialog::chooseFixedPlacement() {
    resolutionBox_->setEnabled(false);
    showSize_->setEnabled(true);
}

void OptionsDialog::chooseResolutionPlacement() {
    resolutionBox_->setEnabled(true);
    showSize_->setEnabled(false);
}

// Entries added from now on follow the dialog as it stands, accepted or not.
void OptionsDialog::publishChoice() {
    model_.SetChoice({rule(), showSize_->isChecked()});
}

void OptionsDialog::chooseChangeAtLogon() {
    intervalBox_->setEnabled(false);
    // The lock screen follows the changes too, when the user asks for it: it is theirs otherwise.
    lockScreen_ = new QCheckBox(tr("И на экране блокировки"), changeBox_);
    lockScreen_->setObjectName("lockScreen");
    lockScreen_->move(13, 78);
    lockScreen_->adjustSize();
}

void OptionsDialog::chooseChangeEveryMinutes() {
    intervalBox_->setEnabled(true);
}

// The rotation's settings as accepted or stored; a count typed and not accepted is not kept.
void OptionsDialog::showRotationSettings() {
    (model_.PerMonitor() ? picturePerMonitor_ : onePicture_)->setChecked(true);
    lockScreen_->setChecked(model_.LockScreen());
    const std::int32_t minutes = model_.IntervalMinutes();
    const bool every = minutes > 0;
    (every ? changeEveryMinutes_ : changeAtLogon_)->setChecked(true);
    intervalBox_->setEnabled(every);
    intervalBox_->setEditText(QString::number(every ? minutes : kDefaultIntervalMinutes));
}

std::int32_t OptionsDialog::chosenInterval() const {
    if (changeAtLogon_->isChecked()) {
        return 0;
    }
    return ParseIntervalText(intervalBox_->currentText().toStdString());
}

// A count of minutes that cannot be taken stops the accept before anything changes.
void OptionsDialog::accept() {
    RunHandler(this, [this] {
        const std::int32_t interval = chosenInterval();
        model_.AcceptOptions(rule(), chosenResolution());
        model_.AcceptInterval(interval);
        model_.AcceptPerMonitor(picturePerMonitor_->isChecked());
        model_.AcceptLockScreen(lockScreen_->isChecked());
        hide();
    });
}

// The item the resolution list shows, by its place in the model's items; nothing before one is
// chosen.
std::optional<ResolutionItem> OptionsDialog::chosenResolution() const {
    const int chosen = resolutionBox_->currentIndex();
    if (chosen < 0) {
        return std::nullopt;
    }
    return ResolutionItems()[static_cast<std::size_t>(chosen)];
}

void OptionsDialog::restoreStandard() {
    if (!bestFit_->isChecked()) {
        bestFit_->setChecked(true);
        chooseResolutionPlacement();
    }
}

void OptionsDialog::cancel() {
    hide();
}

}  // namespace lumora
