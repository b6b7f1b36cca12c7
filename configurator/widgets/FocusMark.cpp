/*
 * PaintFocusMark draws a dotted one-pixel frame round an item, only on the sides asked for.
 * FocusMarkDelegate paints the item with the style's focus state cleared, then adds that frame in
 * the palette's text colour when the item has focus.
 */
#include "configurator/widgets/FocusMark.h"

#include <QPainter>
#include <QPen>

namespace lumora {

void PaintFocusMark(QPainter& painter, const QRect& item, const QColor& colour, Qt::Edges edges) {
    // The pen is set only between save and restore, so the caller's painter comes back as it was
    // given.
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    // With the rectangle shrunk by one, a 100 x 20 item at 0,0 gets its right side at x 98 and its
    // bottom at y 18.
    const QRect r = item.adjusted(0, 0, -1, -1);
    if (edges.testFlag(Qt::TopEdge)) {
        painter.drawLine(r.topLeft(), r.topRight());
    }
    if (edges.testFlag(Qt::BottomEdge)) {
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (edges.testFlag(Qt::LeftEdge)) {
        painter.drawLine(r.topLeft(), r.bottomLeft());
    }
    if (edges.testFlag(Qt::RightEdge)) {
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.restore();
}

void FocusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem withoutMark(option);
    // The style gets no focus state, so it draws no focus mark of its own under this one.
    withoutMark.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, withoutMark, index);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        PaintFocusMark(*painter, option.rect, option.palette.color(QPalette::Text));
    }
}

}  // namespace lumora
