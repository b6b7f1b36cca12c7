#pragma once

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace lumora {

class SearchAnimation;

// The progress dialog of adding many pictures: a gauge, an animation and a cancel button. Its
// close box only hides it; the adding goes on unseen.
class ProgressDialog : public QWidget {
    Q_OBJECT

public:
    ProgressDialog();

    // Shows the dialog for a run of `files` files with the gauge at 0 and the animation playing.
    // The gauge is full once all but the last file are added, and stays full.
    void StartRun(int files);
    // One more file added. Counted only: the gauge shows the count when ShowProgress() is called,
    // as painting it for every file would cost more than adding the file.
    void Advance();
    void ShowProgress();
    // Gauge back to 0, animation stopped, dialog hidden.
    void EndRun();

signals:
    // «Отменить!!!»: no further file is to be added.
    void cancelRequested();

private:
    QProgressBar* gauge_ = nullptr;
    SearchAnimation* animation_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    int added_ = 0;
};

}  // namespace lumora
