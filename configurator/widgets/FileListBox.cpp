/*
 * Lists the regular files of folder_ whose shown names match any of the ';'-separated wildcard
 * patterns, letter case ignored, sorted with a case-insensitive collator. refresh rebuilds the
 * items and is called by both setMask and setFolder, so the list follows whichever was set last.
 * Each item keeps the file name's native bytes, and pathsAt joins them to folder_, so the paths it
 * returns name the file even when the shown text differs. The mouse and key overrides turn clicks
 * and keyboard moves into one fileClicked signal.
 */
#include "configurator/widgets/FileListBox.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "configurator/QtText.h"

namespace lumora {

namespace {

// The name's own bytes ride with the item, so that a name that is not UTF-8 still names its file.
constexpr int kNameBytesRole = Qt::UserRole;

struct ListedFile {
    QString shown;
    QByteArray bytes;
};

// "*.bmp;;*.jpg" gives two patterns; an empty mask gives none, and then no name matches and the
// list is empty.
QStringList PatternsOf(const QString& mask) {
    return mask.split(';', Qt::SkipEmptyParts);
}

std::vector<QRegularExpression> MasksOf(const QStringList& patterns) {
    std::vector<QRegularExpression> masks;
    for (const QString& pattern : patterns) {
        // Qt's wildcard conversion matches the whole name, so "*.jpg" does not match "a.jpg.txt".
        masks.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                           QRegularExpression::CaseInsensitiveOption);
    }
    return masks;
}

bool MatchesAny(const std::vector<QRegularExpression>& masks, const QString& name) {
    return std::any_of(masks.begin(), masks.end(), [&name](const QRegularExpression& mask) {
        return mask.match(name).hasMatch();
    });
}

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void FileListBox::setMask(const QString& mask) {
    patterns_ = PatternsOf(mask);
    refresh();
}

// Emptying the list keeps the scroll bar where it was: a new folder would open part way down.
void FileListBox::setFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    refresh();
    scrollToTop();
}

void FileListBox::setDirectory(const QString& directory) {
    setFolder(QFile::encodeName(directory).toStdString());
}

namespace {

// Read with the file system's own bytes: Qt would turn a name that is not UTF-8 into one that
// names no file, and drop it.
std::vector<ListedFile> ListFiles(const std::filesystem::path& folder,
                                  const QStringList& patterns) {
    const std::vector<QRegularExpression> masks = MasksOf(patterns);
    std::vector<ListedFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code notAFile;
        // is_regular_file looks through links; an entry whose status cannot be read counts as not
        // a file and is skipped.
        if (!it->is_regular_file(notAFile)) {
            continue;
        }
        const std::string name = it->path().filename().native();
        const QString shown = ShownName(name);
        // The mask is tried on the shown name, while the bytes kept are the name on disk.
        if (MatchesAny(masks, shown)) {
            files.push_back({shown, QByteArray::fromStdString(name)});
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With numeric mode off, "img10" sorts before "img2", since '1' comes before '2'.
    collator.setNumericMode(false);
    std::sort(files.begin(), files.end(), [&collator](const ListedFile& a, const ListedFile& b) {
        return collator.compare(a.shown, b.shown) < 0;
    });
    return files;
}

}  // namespace

void FileListBox::refresh() {
    clear();
    // Before any folder is set, the list stays empty instead of iterating an empty path.
    if (folder_.empty()) {
        return;
    }
    for (const ListedFile& file : ListFiles(folder_, patterns_)) {
        auto* item = new QListWidgetItem(file.shown);
        item->setData(kNameBytesRole, file.bytes);
        addItem(item);
    }
}

// The same listing, filter and order as the widget, for a folder and mask given directly; each
// path is the folder joined to the name's bytes.
std::vector<std::string> FilesMatching(const std::filesystem::path& folder, const QString& mask) {
    std::vector<std::string> paths;
    for (const ListedFile& file : ListFiles(folder, PatternsOf(mask))) {
        paths.push_back((folder / file.bytes.toStdString()).native());
    }
    return paths;
}

bool NameMatches(const std::filesystem::path& file, const QString& mask) {
    // Only the file-name part is tested, by the same mask rules as the list.
    return MatchesAny(MasksOf(PatternsOf(mask)), ShownName(file.filename().native()));
}

QString FileListBox::nameAt(int index) const {
    // index must be a valid row; item() has no item to return for any other.
    return item(index)->text();
}

std::string FileListBox::pathAt(int index) const {
    return pathsAt({index}).front();
}

std::vector<std::string> FileListBox::pathsAt(const std::vector<int>& indices) const {
    // A separator is added only when missing: "/home/u" becomes "/home/u/", "/" stays "/", and an
    // empty folder_ gives bare names.
    std::string folder = folder_.native();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    std::vector<std::string> paths;
    paths.reserve(indices.size());
    for (const int index : indices) {
        const QByteArray name = item(index)->data(kNameBytesRole).toByteArray();
        paths.push_back(folder);
        // The name's bytes are appended with an explicit size, with no text conversion.
        paths.back().append(name.constData(), static_cast<std::size_t>(name.size()));
    }
    return paths;
}

QString FileListBox::fileName() const {
    const QListWidgetItem* current = currentItem();
    if (!current) {
        return {};
    }
    // Built from the shown texts, so for a name with stray bytes this is the spelling on screen;
    // currentPath gives the one on disk.
    return QDir(ShownName(folder_.native())).filePath(current->text());
}

std::string FileListBox::currentPath() const {
    const int index = currentRow();
    // currentRow is -1 when there is no current row.
    return index >= 0 ? pathAt(index) : std::string();
}

std::vector<int> FileListBox::selectedIndices() const {
    std::vector<int> indices;
    // A list has one column, so each selected row gives one index; sorting puts them in row order
    // whatever order they were selected in.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        indices.push_back(index.row());
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // exchange reads and clears the flag in one step: the release that ends a double-click emits
    // nothing, so a double-click reports only its first click.
    if (event->button() == Qt::LeftButton && !std::exchange(releaseEndsDoubleClick_, false)) {
        emit fileClicked();
    }
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // Set after the base handling; the next left release consumes it.
    releaseEndsDoubleClick_ = true;
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    // Only a key that moves the current row reports a click; other keys emit nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before) {
        emit fileClicked();
    }
}

}  // namespace lumora
