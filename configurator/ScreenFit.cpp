#include "configurator/ScreenFit.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace lumora {

namespace {

QMargins FrameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

ScreenFit::ScreenFit(QWidget& window, QSize designed)
    : QObject(&window), window_(window), designed_(designed) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new QScrollArea(&window);
    scrollArea_->setObjectName("screenFit");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(false);
    page_ = new QWidget;
    page_->setObjectName("page");
    page_->setFixedSize(designed);
    scrollArea_->setWidget(page_);
    layout->addWidget(scrollArea_);
    fit();
}

// Until the window manager has framed the window, the frame of another window of the program
// stands for it: a frame that came later would push the title bar or the bottom off the screen.
QMargins ScreenFit::frame() const {
    if (window_.frameGeometry() != window_.geometry()) {
        return FrameOf(window_);
    }
    QMargins frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window_ && other->isVisible()) {
            const QMargins margins = FrameOf(*other);
            frame = QMargins(std::max(frame.left(), margins.left()),
                             std::max(frame.top(), margins.top()),
                             std::max(frame.right(), margins.right()),
                             std::max(frame.bottom(), margins.bottom()));
        }
    }
    return frame;
}

void ScreenFit::place(WindowPosition preferred) {
    fit();
    const QRect area = window_.screen()->availableGeometry();
    const QMargins margins = frame();
    const QSize outer = window_.size().grownBy(margins);
    const WindowPosition at = PlaceWindow(
        {outer.width(), outer.height()}, preferred,
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    // A window not yet framed is moved by its own top-left corner, and the frame goes round it.
    const bool framed = window_.frameGeometry() != window_.geometry();
    window_.move(framed ? QPoint(at.x, at.y) : QPoint(at.x + margins.left(), at.y + margins.top()));
}

void ScreenFit::fit() {
    const QScreen* screen = window_.screen();
    QSize size = designed_;
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size().shrunkBy(frame());
        size = designed_.boundedTo(room).expandedTo(QSize(120, 80));
    }
    window_.setFixedSize(size);
    // Decided here, not left to the scroll area alone: a page not resized with it keeps scroll
    // bars that once appeared (while the window was being laid out) even when the page fits.
    const Qt::ScrollBarPolicy bars =
        size == designed_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    scrollArea_->setHorizontalScrollBarPolicy(bars);
    scrollArea_->setVerticalScrollBarPolicy(bars);
}

}  // namespace lumora
