#include "configurator/FullScreenWindow.h"

#include <QBrush>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

namespace lumora {

FullScreenWindow::FullScreenWindow() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void FullScreenWindow::showPicture(QScreen& screen, QColor background, FullScreenPicture picture) {
    // The desktop's colour shows wherever the picture does not cover the window.
    QPalette desktop = palette();
    desktop.setColor(QPalette::Window, background);
    setPalette(desktop);
    picture_ = std::move(picture);
    setScreen(&screen);
    setGeometry(screen.geometry());
    showFullScreen();
    raise();
    activateWindow();
    update();
}

// In physical pixels: the picture was made for them, so it is drawn one to one on a scaled
// desktop too, and a tiled area is one pattern fill whatever the number of tiles.
void FullScreenWindow::paintEvent(QPaintEvent*) {
    if (picture_.image.isNull()) {
        return;
    }
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    if (picture_.tiled.isEmpty()) {
        painter.drawImage(picture_.at, picture_.image);
    } else {
        painter.fillRect(picture_.tiled, QBrush(picture_.image));
    }
}

void FullScreenWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

// On the release, so that no part of the click reaches the window below.
void FullScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    hide();
}

// Esc closes the window as a click does; no other key does anything.
void FullScreenWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        hide();
    }
}

void FullScreenWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

}  // namespace lumora
