#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace lumora {

class SearchAnimation;

// The progress dialog of adding many pictures: a gauge, an animation and a cancel button. Its
// close box is «Отменить!!!»: a run the user cannot see would leave the list blank and the
// commands greyed with nothing to explain them. It belongs to the window whose run it shows: it
// stays above that window and takes the focus back from it while it is shown.
class ProgressDialog : public QWidget {
    Q_OBJECT

public:
    ProgressDialog();

    // The window the dialog belongs to, which must outlive its runs.
    void setOwner(QWidget& owner);

    // Shows the dialog for a run of `files` files with the gauge at 0 and the animation playing,
    // restored if it was minimised in an earlier run, in front of its owner and with the focus.
    // The gauge is full once all but the last file are added, and stays full.
    void startRun(int files);
    // One more file added. Counted only: the gauge shows the count when showProgress() is called,
    // as painting it for every file would cost more than adding the file.
    void advance();
    void showProgress();
    // Gauge back to 0, animation stopped, dialog hidden: at once when the window system has shown
    // it and given it the focus, else as soon as it has (within a second). A dialog hidden while
    // the window manager is still taking it in leaves the focus nowhere: the main window looks
    // active, and no key reaches it.
    void endRun();

signals:
    // «Отменить!!!»: no further file is to be added.
    void cancelRequested();
    // The dialog of a run that has ended is hidden: the owner may take the focus back.
    void hiddenAfterRun();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Watches the owner being activated.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideAfterRun();

    QPointer<QWidget> owner_;
    QProgressBar* gauge_ = nullptr;
    SearchAnimation* animation_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    int added_ = 0;
    // The run has ended while the window system was still showing the dialog.
    bool hideWhenActive_ = false;
    QTimer* hideAnyway_ = nullptr;
};

}  // namespace lumora
