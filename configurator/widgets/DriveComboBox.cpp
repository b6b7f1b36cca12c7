/*
 * Fills a non-editable combo box with places: "/", the home folder unless it is "/", the pictures
 * location when it exists as a folder and differs from home, and each valid, ready volume mounted
 * under /media/, /mnt/ or /run/media/. Every item's data holds its root path, while its text may
 * add the volume's name. A user's choice emits driveChanged with that root; setDriveOf picks an
 * item without announcing it.
 */
#include "configurator/widgets/DriveComboBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStorageInfo>

namespace lumora {

namespace {

bool IsRemovableMount(const QString& root) {
    // A prefix test with the trailing slash, so "/mnt" itself does not count but "/mnt/usb" does.
    return root.startsWith("/media/") || root.startsWith("/mnt/") || root.startsWith("/run/media/");
}

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    addItem("/", QString("/"));
    const QString home = QDir::homePath();
    if (home != "/") {
        addItem(home, home);
    }
    // The user's pictures folder (XDG_PICTURES_DIR), where pictures are looked for first.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && pictures != home && QFileInfo(pictures).isDir()) {
        addItem(pictures, pictures);
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && IsRemovableMount(root)) {
            const QString name = volume.displayName();
            // The display name is added in brackets only when it is non-empty and differs from the
            // root.
            addItem(name != root && !name.isEmpty() ? root + "  [" + name + "]" : root, root);
        }
    }
    connect(this, &QComboBox::activated, this, [this](int) { emit driveChanged(currentRoot()); });
}

void DriveComboBox::setDriveOf(const QString& directory) {
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        const bool holds =
            directory == root || directory.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // Listeners to index changes are not told of this choice made by the program.
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
}

QString DriveComboBox::currentRoot() const {
    return currentData().toString();
}

}  // namespace lumora
