#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

#include "configurator/model/WindowPlacement.h"

class QScrollArea;
class QWidget;

namespace lumora {

// Keeps a window of a fixed design within reach on a screen too small for it (a high scale factor
// makes a small screen of a large one). Its controls lie on a page of the designed size in a
// scroll area that fills the window; the window is as large as the design where the screen
// allows, else as large as the screen's usable area less the window manager's frame, so that its
// title bar, and every control by scrolling, can be reached. On a screen large enough nothing
// shows of it: no scroll bars, the window of the designed size.
class ScreenFit : public QObject {
    Q_OBJECT

public:
    // Made a child of `window`, which it lays out.
    ScreenFit(QWidget& window, QSize designed);

    // Where the window's controls go.
    QWidget* page() const { return page_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    // Sizes the window for the screen it is on, its frame included once the window manager has
    // put one round it.
    void fit();
    // Fits the window, then moves it to `preferred` (its frame's top-left corner) where it lies
    // wholly on its screen there, else the least way that puts it on the screen, frame and all.
    void place(WindowPosition preferred);

private:
    QMargins frame() const;

    QWidget& window_;
    QSize designed_;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* page_ = nullptr;
};

}  // namespace lumora
