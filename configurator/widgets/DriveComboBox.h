#pragma once

#include <QComboBox>
#include <QString>

namespace lumora {

// The places a Linux file manager lists: the root, the home folder, the user's pictures folder
// (XDG_PICTURES_DIR) and the volumes mounted under /media, /mnt and /run/media. Choosing one
// announces its folder.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Chooses the drive that holds the folder (the one with the longest matching root).
    void setDriveOf(const QString& directory);
    QString currentRoot() const;

signals:
    void driveChanged(const QString& root);
};

}  // namespace lumora
