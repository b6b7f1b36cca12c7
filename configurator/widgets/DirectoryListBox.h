#pragma once

#include <QListWidget>
#include <QString>
#include <filesystem>

namespace lumora {

// A folder list: the current folder's ancestors from the root down, the current folder, then its
// subfolders. Double-click or Enter on a folder makes it the current one. Folders are held by the
// file system's own bytes: a name that is not UTF-8 is listed, its stray bytes shown as \xNN, and
// can be entered like any other.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    void setFolder(const std::filesystem::path& folder);
    // For a folder whose name is text (the drive box, the start directory).
    void setDirectory(const QString& directory);
    const std::filesystem::path& folder() const { return folder_; }
    // The folder as shown.
    QString directory() const;

signals:
    void folderChanged(const std::filesystem::path& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(QListWidgetItem* item);

    std::filesystem::path folder_;
};

}  // namespace lumora
