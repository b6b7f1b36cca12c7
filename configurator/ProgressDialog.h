#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace lumora {

// The progress dialog of adding many pictures: a gauge, an animation and a cancel button.
class ProgressDialog : public QWidget {
    Q_OBJECT

public:
    ProgressDialog();

private:
    QProgressBar* gauge_ = nullptr;
    QLabel* animation_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lumora
