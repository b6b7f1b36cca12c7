#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QScreen;

namespace lumora {

// What the full-screen window shows over its background colour, in the screen's physical pixels.
struct FullScreenPicture {
    QImage image;  // nothing: only the background shows
    QPoint at;     // where the image's top-left corner lies
    QRect tiled;   // when not empty: the image repeated over this area from the corner (0, 0)
};

// The borderless full-screen window on which the full-screen view and the demonstration draw. It
// closes on a click anywhere or on Esc; while it is visible it takes the focus back. Its picture is
// kept and drawn again whenever the window is exposed.
class FullScreenWindow : public QWidget {
    Q_OBJECT

public:
    FullScreenWindow();

    // Covers the screen, filled with the background colour, with the picture on it, and shows
    // itself as the active window.
    void showPicture(QScreen& screen, QColor background, FullScreenPicture picture);
    const FullScreenPicture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FullScreenPicture picture_;
};

}  // namespace lumora
