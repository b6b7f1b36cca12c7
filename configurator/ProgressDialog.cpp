#include "configurator/ProgressDialog.h"

#include "configurator/Fonts.h"

namespace lumora {

ProgressDialog::ProgressDialog() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle("Работа...");
    setFont(InterfaceFont(14));
    setFixedSize(353, 105);
    move(318, 351);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("gauge");
    gauge_->setGeometry(89, 10, 251, 55);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setStyleSheet(
        "QProgressBar { background: black; color: white; border: 1px solid #808080; }"
        "QProgressBar::chunk { background: lime; }");

    animation_ = new QLabel(this);
    animation_->setObjectName("animation");
    animation_->setGeometry(10, 10, 59, 55);
    animation_->setAlignment(Qt::AlignCenter);
    animation_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    animation_->setText("…");

    cancelButton_ = new QPushButton("Отменить!!!", this);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setGeometry(10, 74, 331, 26);
}

}  // namespace lumora
