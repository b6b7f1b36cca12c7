/*
 * Draws a monitor and a magnifying glass in paintEvent, with the glass placed by frame_; a 100 ms
 * timer steps frame_ through 0 to 7 and repaints, so one turn takes 0.8 s. start only runs the
 * timer; stop also puts frame_ back to 0 and repaints.
 */
#include "configurator/widgets/SearchAnimation.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace lumora {

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
}

void SearchAnimation::start() {
    timer_.start();
}

void SearchAnimation::stop() {
    timer_.stop();
    frame_ = 0;
    update();
}

void SearchAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const QPointF centre = area.center();
    // The computer: a monitor with a blue screen on a small stand.
    const QRectF monitor(centre.x() - 14, centre.y() - 13, 28, 21);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xc0, 0xc0, 0xc0));
    painter.drawRect(monitor);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    painter.drawRect(monitor.adjusted(3, 3, -3, -3));
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawRect(QRectF(centre.x() - 8, monitor.bottom() + 1, 16, 4));
    // The glass goes once round the computer in eight steps.
    const double angle = 2 * std::numbers::pi * frame_ / kFrames;
    // The path is an ellipse with radii 16 across and 14 down; frame 2, at 90 degrees, puts the
    // lens 14 pixels below the centre, as y grows downward.
    const QPointF lens(centre.x() + 16 * std::cos(angle), centre.y() + 14 * std::sin(angle));
    painter.setPen(QPen(QColor(0x60, 0x40, 0x20), 3));
    // The handle is drawn first so that the glass's rim covers its inner end.
    painter.drawLine(lens + QPointF(5, 5), lens + QPointF(11, 11));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0xa0, 0xe0, 0xff, 0xa0));
    painter.drawEllipse(lens, 7, 7);
}

}  // namespace lumora
