#pragma once

#include <QWidget>

namespace lumora {

// The borderless full-screen window on which the full-screen view and the demonstration draw.
class FullScreenWindow : public QWidget {
    Q_OBJECT

public:
    FullScreenWindow();
};

}  // namespace lumora
