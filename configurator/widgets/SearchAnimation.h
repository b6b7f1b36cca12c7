#pragma once

#include <QTimer>
#include <QWidget>

namespace lumora {

// The animation of a search, played over and over while pictures are added: a magnifying glass
// circling a computer in eight frames, painted here rather than taken from a clip.
class SearchAnimation : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrames = 8;

    explicit SearchAnimation(QWidget* parent = nullptr);

    void start();
    // Stops and goes back to the first frame.
    void stop();
    bool playing() const { return timer_.isActive(); }
    int frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

}  // namespace lumora
