#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace lumora {

// The files of one folder that match a mask such as "*.bmp;*.jpg" (letter case ignored), sorted
// by name as a file list shows them. Several files can be selected. A name that is not valid UTF-8
// on disk is listed too, its stray bytes shown as \xNN, so that the user sees the file exists;
// its path keeps the name's own bytes.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    void setMask(const QString& mask);
    // Shows the files of the folder (an unreadable folder shows none), named by the file system's
    // own bytes, from the top of the list.
    void setFolder(const std::filesystem::path& folder);
    // For a folder whose name is text.
    void setDirectory(const QString& directory);
    void refresh();

    const std::filesystem::path& folder() const { return folder_; }
    // The name as shown.
    QString nameAt(int index) const;
    // The file's full path as the file system spells it: UTF-8, or the name's own bytes when they
    // are not UTF-8.
    std::string pathAt(int index) const;
    // pathAt of each index, in that order.
    std::vector<std::string> pathsAt(const std::vector<int>& indices) const;
    // The full path of the current file, as shown; empty when there is none.
    QString fileName() const;
    // The full path of the current file as pathAt gives it; empty when there is none.
    std::string currentPath() const;
    std::vector<int> selectedIndices() const;

signals:
    // A click in the list (once per double-click too), or a key that moved the current file, as
    // a list box reports a click.
    void fileClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool releaseEndsDoubleClick_ = false;
    std::filesystem::path folder_;
    QStringList patterns_;
};

// The full paths of the folder's files that match the mask, in the order a file list shows them,
// named by the file system's own bytes.
std::vector<std::string> FilesMatching(const std::filesystem::path& folder, const QString& mask);
// Whether the file's name matches the mask, letter case ignored.
bool NameMatches(const std::filesystem::path& file, const QString& mask);

}  // namespace lumora
