#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

class QPainter;

namespace lumora {

// The mark of the item that has the keyboard focus, drawn so that it shows on the black lists: a
// dotted frame in the list's text colour round the item. The style's own mark, a dark line drawn
// only once a key has been pressed, is lost on black. A row of cells draws each cell's part of the
// frame: `edges` are the sides drawn.
void PaintFocusMark(QPainter& painter, const QRect& item, const QColor& colour,
                    Qt::Edges edges = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);

// The style's drawing of a list's items, with the focus mark above in place of the style's own.
class FocusMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace lumora
