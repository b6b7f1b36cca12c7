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

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void FileListBox::setMask(const QString& mask) {
    patterns_ = mask.split(';', Qt::SkipEmptyParts);
    refresh();
}

void FileListBox::setFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    refresh();
}

void FileListBox::setDirectory(const QString& directory) {
    setFolder(QFile::encodeName(directory).toStdString());
}

// Read with the file system's own bytes: Qt would turn a name that is not UTF-8 into one that
// names no file, and drop it.
void FileListBox::refresh() {
    clear();
    if (folder_.empty()) {
        return;
    }
    std::vector<QRegularExpression> masks;
    for (const QString& pattern : patterns_) {
        masks.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                           QRegularExpression::CaseInsensitiveOption);
    }
    std::vector<ListedFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code notAFile;
        if (!it->is_regular_file(notAFile)) {
            continue;
        }
        const std::string name = it->path().filename().native();
        const QString shown = ShownName(name);
        const bool matches = std::any_of(masks.begin(), masks.end(), [&](const auto& mask) {
            return mask.match(shown).hasMatch();
        });
        if (matches) {
            files.push_back({shown, QByteArray::fromStdString(name)});
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::sort(files.begin(), files.end(), [&collator](const ListedFile& a, const ListedFile& b) {
        return collator.compare(a.shown, b.shown) < 0;
    });
    for (const ListedFile& file : files) {
        auto* item = new QListWidgetItem(file.shown);
        item->setData(kNameBytesRole, file.bytes);
        addItem(item);
    }
}

QString FileListBox::nameAt(int index) const {
    return item(index)->text();
}

std::string FileListBox::pathAt(int index) const {
    return pathsAt({index}).front();
}

std::vector<std::string> FileListBox::pathsAt(const std::vector<int>& indices) const {
    std::string folder = folder_.native();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    std::vector<std::string> paths;
    paths.reserve(indices.size());
    for (const int index : indices) {
        const QByteArray name = item(index)->data(kNameBytesRole).toByteArray();
        paths.push_back(folder);
        paths.back().append(name.constData(), static_cast<std::size_t>(name.size()));
    }
    return paths;
}

QString FileListBox::fileName() const {
    const QListWidgetItem* current = currentItem();
    if (!current) {
        return {};
    }
    return QDir(ShownName(folder_.native())).filePath(current->text());
}

std::string FileListBox::currentPath() const {
    const int index = currentRow();
    return index >= 0 ? pathAt(index) : std::string();
}

std::vector<int> FileListBox::selectedIndices() const {
    std::vector<int> indices;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        indices.push_back(index.row());
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !std::exchange(releaseEndsDoubleClick_, false)) {
        emit fileClicked();
    }
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    releaseEndsDoubleClick_ = true;
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before) {
        emit fileClicked();
    }
}

}  // namespace lumora
