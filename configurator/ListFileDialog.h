#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>
#include <memory>

namespace lumora {

// Asks for a list file's name, starting in the given folder; the empty text when cancelled.
using ListFileQuestion = std::function<QString(QWidget* parent, const QString& startDirectory)>;

// The description of the list files the dialogs show. Qt's own dialog matches it without regard
// to letter case, so list.iml and LIST.IML both show on a case-sensitive file system.
inline constexpr char kListFileFilter[] =
    QT_TRANSLATE_NOOP("lumora::ListFileDialog", "Файлы списка (*.iml)");

// The open or save dialog of list files: the filter above, default suffix "iml", started in the
// folder; the save dialog asks before overwriting. Qt's own dialog, not the desktop's, so that the
// filter behaves the same everywhere.
std::unique_ptr<QFileDialog> MakeListFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                                const QString& startDirectory);

// The questions the main window asks unless a test puts others in their place.
QString AskListFileToSave(QWidget* parent, const QString& startDirectory);
QString AskListFileToLoad(QWidget* parent, const QString& startDirectory);

}  // namespace lumora
