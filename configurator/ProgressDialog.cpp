#include "configurator/ProgressDialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWindow>
#include <algorithm>

#include "configurator/Fonts.h"
#include "configurator/widgets/SearchAnimation.h"

namespace lumora {

ProgressDialog::ProgressDialog() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Работа..."));
    setFont(InterfaceFont(14));
    setFixedSize(353, 105);
    move(318, 351);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("gauge");
    gauge_->setGeometry(89, 10, 251, 55);
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setStyleSheet(
        "QProgressBar { background: black; color: white; border: 1px solid #808080; }"
        "QProgressBar::chunk { background: lime; }");

    animation_ = new SearchAnimation(this);
    animation_->setObjectName("animation");
    animation_->setGeometry(10, 10, 59, 55);

    cancelButton_ = new QPushButton(tr("Отменить!!!"), this);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setGeometry(10, 74, 331, 26);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::cancelRequested);

    hideAnyway_ = new QTimer(this);
    hideAnyway_->setSingleShot(true);
    // Long enough for a window manager under load to hand the dialog the focus it asked for.
    hideAnyway_->setInterval(3000);
    connect(hideAnyway_, &QTimer::timeout, this, &ProgressDialog::hideAfterRun);
}

void ProgressDialog::setOwner(QWidget& owner) {
    owner_ = &owner;
    owner.installEventFilter(this);
}

void ProgressDialog::startRun(int files) {
    hideWhenActive_ = false;
    hideAnyway_->stop();
    // One step less than there are files; a single file fills the gauge at once.
    gauge_->setRange(0, std::max(files - 1, 1));
    gauge_->setValue(0);
    added_ = 0;
    // A transient of its owner: the window manager keeps it above the owner, minimises it with
    // the owner, and lets it take the focus from the owner. Set before each showing, which is
    // when the window system is told.
    if (owner_ != nullptr && owner_->windowHandle() != nullptr) {
        winId();
        windowHandle()->setTransientParent(owner_->windowHandle());
    }
    // Shown while minimised, as the last run may have left it, it would stay minimised for the
    // whole run, out of the user's reach.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    animation_->start();
}

// A click on the owner during a run would otherwise leave the owner in front with the focus, and
// the gauge and the cancel button out of sight behind it for the rest of the run. Minimised by the
// user, the dialog stays so.
bool ProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::WindowActivate && isVisible() &&
        !isMinimized()) {
        raise();
        activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (isVisible()) {
        emit cancelRequested();
    }
}

void ProgressDialog::advance() {
    ++added_;
}

void ProgressDialog::showProgress() {
    gauge_->setValue(std::min(added_, gauge_->maximum()));
}

void ProgressDialog::endRun() {
    added_ = 0;
    gauge_->setValue(0);
    animation_->stop();
    if (isVisible() && !isMinimized() && !isActiveWindow()) {
        hideWhenActive_ = true;
        hideAnyway_->start();
        return;
    }
    hideAfterRun();
}

void ProgressDialog::hideAfterRun() {
    hideWhenActive_ = false;
    hideAnyway_->stop();
    hide();
    emit hiddenAfterRun();
}

void ProgressDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && hideWhenActive_ && isActiveWindow()) {
        hideAfterRun();
    }
}

}  // namespace lumora
