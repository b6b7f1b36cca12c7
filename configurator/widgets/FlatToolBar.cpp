/*
 * A plain widget on which callers place text-only, auto-raised buttons and sunken separators at x
 * positions of their choosing, all as tall as buttonSize_; nothing lays them out. paintEvent draws
 * a two-line etched edge along the bottom.
 */
#include "configurator/widgets/FlatToolBar.h"

#include <QFrame>
#include <QPainter>

namespace lumora {

FlatToolBar::FlatToolBar(QWidget* parent, QSize buttonSize)
    : QWidget(parent), buttonSize_(buttonSize) {}

QToolButton* FlatToolBar::addButton(const QString& caption, int left) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // Clicking a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 0, buttonSize_.width(), buttonSize_.height());
    return button;
}

void FlatToolBar::addSeparator(int left, int width) {
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    // A 2-pixel line centred in the gap and inset 2 pixels at top and bottom: left 40, width 10
    // puts it at x 44 and 45.
    line->setGeometry(left + width / 2 - 1, 2, 2, buttonSize_.height() - 4);
}

void FlatToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A Mid line and then a Light line on the widget's last two pixel rows make the groove.
    const int bottom = height() - 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, bottom, width(), bottom);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom + 1, width(), bottom + 1);
}

}  // namespace lumora
