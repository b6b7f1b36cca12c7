/*
 * Holds a QImage, repaints when setPicture is called and draws it unscaled at the origin; a
 * left-button release inside the widget emits clicked.
 */
#include "configurator/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace lumora {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the widget and released outside it is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace lumora
