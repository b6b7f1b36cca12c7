/*
 * Builds and runs the list-file dialogs. MakeListFileDialog sets up Qt's own dialog with the list
 * filter, the suffix and the start folder. The save and load questions both run it modally through
 * Ask, which returns the first chosen name, or the empty text.
 */
#include "configurator/ListFileDialog.h"

#include <QCoreApplication>

namespace lumora {

namespace {

QString Ask(QWidget* parent, QFileDialog::AcceptMode mode, const QString& startDirectory) {
    const auto dialog = MakeListFileDialog(parent, mode, startDirectory);
    // A cancelled dialog, or one accepted with no file chosen, gives the empty text, which callers
    // treat as cancelling.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().front();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeListFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                                const QString& startDirectory) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // A typed name need not exist: loading a name that does not exist simply changes nothing.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QCoreApplication::translate("lumora::ListFileDialog", kListFileFilter));
    // A typed name without a suffix gets .iml added.
    dialog->setDefaultSuffix("iml");
    dialog->setDirectory(startDirectory);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

QString AskListFileToSave(QWidget* parent, const QString& startDirectory) {
    return Ask(parent, QFileDialog::AcceptSave, startDirectory);
}

QString AskListFileToLoad(QWidget* parent, const QString& startDirectory) {
    return Ask(parent, QFileDialog::AcceptOpen, startDirectory);
}

}  // namespace lumora
