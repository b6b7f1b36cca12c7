/*
 * Builds a one-column folder list from path values. setFolder makes the given path absolute and
 * normal, then lists each ancestor from the root down with an open-folder icon and a growing
 * indent, then the sorted non-hidden subfolders one level deeper with a closed icon. It selects
 * the current folder's row and emits folderChanged. Each row keeps its folder's native bytes under
 * kFolderBytesRole, so openItem (double-click or Enter) rebuilds the list from those bytes, never
 * from the shown text. setDirectory is the entry point for text, and encodes the QString to
 * file-system bytes first.
 */
#include "configurator/widgets/DirectoryListBox.h"

#include <QCollator>
#include <QFile>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <system_error>
#include <vector>

#include "configurator/QtText.h"

namespace lumora {

namespace {

// The folder's own bytes ride with the item: Qt's text would turn a name that is not UTF-8 into one
// that names no folder.
constexpr int kFolderBytesRole = Qt::UserRole;

// Two spaces per level: level 3 puts six spaces before the name.
QString Indent(int level) {
    return QString(level * 2, QChar(' '));
}

// The native string goes into the byte array unchanged, and FolderOf reads it back the same way,
// so a folder survives the round trip through the item without any text conversion.
QByteArray BytesOf(const std::filesystem::path& folder) {
    return QByteArray::fromStdString(folder.native());
}

std::filesystem::path FolderOf(const QListWidgetItem& item) {
    return item.data(kFolderBytesRole).toByteArray().toStdString();
}

struct Subfolder {
    QString shown;
    std::filesystem::path path;
};

// The folder's subfolders (links to folders too), hidden ones left out; an unreadable folder has
// none.
std::vector<Subfolder> SubfoldersOf(const std::filesystem::path& folder) {
    std::vector<Subfolder> subfolders;
    std::error_code error;
    // The error_code forms never throw: a folder that cannot be opened yields nothing, and an
    // error part way ends the loop with the subfolders gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        std::error_code notAFolder;
        // is_directory looks through links, so a link to a folder is listed; an entry whose status
        // cannot be read sets notAFolder, counts as not a folder and is skipped.
        if (!name.starts_with('.') && it->is_directory(notAFolder)) {
            subfolders.push_back({ShownName(name), it->path()});
        }
    }
    // The order is by shown name, case-insensitive and by the locale's collation, not by raw
    // bytes.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(subfolders.begin(), subfolders.end(),
              [&collator](const Subfolder& a, const Subfolder& b) {
                  return collator.compare(a.shown, b.shown) < 0;
              });
    return subfolders;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::openItem);
}

void DirectoryListBox::setDirectory(const QString& directory) {
    setFolder(QFile::encodeName(directory).toStdString());
}

QString DirectoryListBox::directory() const {
    return ShownName(folder_.native());
}

void DirectoryListBox::setFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // lexically_normal keeps a trailing separator as an empty file name: "/home/a/" has no
    // filename, so its parent_path "/home/a" is used; the root "/" has no relative path and is
    // kept as it is.
    std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
    if (absolute.has_relative_path() && !absolute.has_filename()) {
        absolute = absolute.parent_path();  // no trailing separator
    }
    folder_ = absolute;
    clear();

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of folders from the root down to the current one.
    std::vector<std::filesystem::path> chain{folder_};
    // For "/home/a" this inserts "/home" and then "/", which has no relative path, so the chain is
    // "/", "/home", "/home/a".
    while (chain.front().has_relative_path()) {
        chain.insert(chain.begin(), chain.front().parent_path());
    }
    int level = 0;
    for (const auto& path : chain) {
        // The root has an empty filename, so its whole native form is shown instead.
        const std::string name =
            path.has_relative_path() ? path.filename().native() : path.native();
        auto* item = new QListWidgetItem(openIcon, Indent(level) + ShownName(name), this);
        item->setData(kFolderBytesRole, BytesOf(path));
        ++level;
    }
    // Taken before the subfolders are added: the last row so far is the current folder, and the
    // chain always has at least one entry.
    QListWidgetItem* currentItem = item(count() - 1);
    // level now equals the chain's length, so each subfolder sits one indent deeper than the
    // current folder.
    for (const Subfolder& subfolder : SubfoldersOf(folder_)) {
        auto* item = new QListWidgetItem(closedIcon, Indent(level) + subfolder.shown, this);
        item->setData(kFolderBytesRole, BytesOf(subfolder.path));
    }
    setCurrentItem(currentItem);
    emit folderChanged(folder_);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    // Enter opens the current row, and a null current item is ignored by openItem; every other key
    // keeps the list's own navigation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::openItem(QListWidgetItem* item) {
    if (item) {
        // Opening any row, even an ancestor or the current folder itself, clears and rebuilds the
        // whole list.
        setFolder(FolderOf(*item));
    }
}

}  // namespace lumora
