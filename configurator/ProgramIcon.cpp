#include "configurator/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

const QColor kFrame(0x2b, 0x3a, 0x4a);
const QColor kSky(0x7f, 0xc4, 0xf0);
const QColor kSun(0xff, 0xd2, 0x3f);
const QColor kHills(0x3c, 0x8d, 0x4a);
const QColor kArrow(0xe8, 0x55, 0x2d);

// Where the parts lie, in the 64 × 64 units of data/lumora.svg.
struct IconLayout {
    QRectF frame;   // the screen's dark frame
    double border;  // the frame's width around the picture
    double sunRadius;
    QPointF arrowCentre;
    double arrowRadius;
    double arrowWidth;  // the arrow's stroke, at least this many pixels
    bool stand;
};

IconLayout LayoutFor(int size) {
    if (size >= 32) {
        return {QRectF(4, 8, 56, 40), 4, 5, QPointF(48, 52), 9, 3, true};
    }
    // On the pixel grid a 4-unit frame would blur and the stand would be a smudge: the screen takes
    // the whole width, and the arrow grows to stay a readable ring.
    return {QRectF(0, 6, 64, 46), 64.0 / size, 6, QPointF(46, 46), 14, 8, false};
}

// Units to pixels, rounded to whole pixels so that edges stay sharp.
double Snap(double units, double scale) {
    return std::round(units * scale);
}

void DrawScreen(QPainter& painter, const IconLayout& layout, double scale) {
    const QRectF frame(Snap(layout.frame.left(), scale), Snap(layout.frame.top(), scale),
                       Snap(layout.frame.width(), scale), Snap(layout.frame.height(), scale));
    const double border = std::max(1.0, Snap(layout.border, scale));
    const double corner = layout.stand ? 3 * scale : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFrame);
    painter.drawRoundedRect(frame, corner, corner);
    const QRectF sky = frame.adjusted(border, border, -border, -border);
    painter.fillRect(sky, kSky);

    painter.save();
    painter.setClipRect(sky);
    const double sunRadius = std::max(1.5, layout.sunRadius * scale);
    painter.setBrush(kSun);
    painter.drawEllipse(QPointF(sky.left() + sky.width() * 0.75, sky.top() + sky.height() * 0.28),
                        sunRadius, sunRadius);
    // Two hills, as in the drawing: their tops at a third and at five eighths of the width.
    QPainterPath hills;
    hills.moveTo(sky.bottomLeft());
    hills.lineTo(sky.left() + sky.width() * 0.29, sky.top() + sky.height() * 0.5);
    hills.lineTo(sky.left() + sky.width() * 0.48, sky.top() + sky.height() * 0.78);
    hills.lineTo(sky.left() + sky.width() * 0.63, sky.top() + sky.height() * 0.56);
    hills.lineTo(sky.bottomRight());
    hills.closeSubpath();
    painter.fillPath(hills, kHills);
    painter.restore();

    if (layout.stand) {
        painter.setBrush(kFrame);
        painter.drawRect(QRectF(26 * scale, 48 * scale, 12 * scale, 6 * scale));
        painter.drawRoundedRect(QRectF(18 * scale, 54 * scale, 28 * scale, 3 * scale), 1.5 * scale,
                                1.5 * scale);
    }
}

// Three quarters of a ring, open at the top left, with its head pointing on round the ring.
void DrawArrow(QPainter& painter, const IconLayout& layout, double scale) {
    const double width = std::max(2.0, layout.arrowWidth * scale / (layout.stand ? 1 : 4));
    const QPointF centre = layout.arrowCentre * scale;
    const double radius = layout.arrowRadius * scale;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    constexpr int kStart = 90 * 16;  // Qt's angles: sixteenths of a degree, counter-clockwise
    constexpr int kSpan = 270 * 16;  // from the top, round the left and the bottom, to the right
    // A light halo first, so that the arrow stands apart from the hills beneath it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), width + 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, kStart, kSpan);
    painter.setPen(QPen(kArrow, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, kStart, kSpan);
    // The head at the arc's end (the ring's right side), pointing up.
    const double head = std::max(3.0, width * 1.6);
    const QPointF tip(centre.x() + radius, centre.y() - head * 1.1);
    QPainterPath arrowHead;
    arrowHead.moveTo(tip);
    arrowHead.lineTo(centre.x() + radius - head, centre.y() + 0.2 * head);
    arrowHead.lineTo(centre.x() + radius + head, centre.y() + 0.2 * head);
    arrowHead.closeSubpath();
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.setBrush(kArrow);
    painter.drawPath(arrowHead);
}

}  // namespace

QImage DrawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const IconLayout layout = LayoutFor(size);
    const double scale = size / 64.0;
    DrawScreen(painter, layout, scale);
    DrawArrow(painter, layout, scale);
    painter.end();
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Up to 128 pixels, the largest a task switcher shows: the window carries every size it has in
    // a property of its own (_NET_WM_ICON), and 256 would quadruple it.
    for (const int size : kProgramIconSizes) {
        if (size <= 128) {
            icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
        }
    }
    return icon;
}

}  // namespace lumora
