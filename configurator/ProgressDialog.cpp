#include "configurator/ProgressDialog.h"

#include <algorithm>

#include "configurator/Fonts.h"
#include "configurator/widgets/SearchAnimation.h"

namespace lumora {

ProgressDialog::ProgressDialog() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle("Работа...");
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

    cancelButton_ = new QPushButton("Отменить!!!", this);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setGeometry(10, 74, 331, 26);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::cancelRequested);
}

void ProgressDialog::StartRun(int files) {
    // One step less than there are files; a single file fills the gauge at once.
    gauge_->setRange(0, std::max(files - 1, 1));
    gauge_->setValue(0);
    added_ = 0;
    show();
    raise();
    animation_->Start();
}

void ProgressDialog::Advance() {
    ++added_;
}

void ProgressDialog::ShowProgress() {
    gauge_->setValue(std::min(added_, gauge_->maximum()));
}

void ProgressDialog::EndRun() {
    added_ = 0;
    gauge_->setValue(0);
    animation_->Stop();
    hide();
}

}  // namespace lumora
