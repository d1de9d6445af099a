/*
 * Yields an absolute file URL from which to start browsing.
 */
#include "avatar_picker.h"

#include <QDir>
#include <QStandardPaths>

QUrl avatarPickerFolder() {
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The platform can name a pictures folder that does not exist.
    if (folder.path().isEmpty() || !folder.exists())
        folder = QDir::home();
    return QUrl::fromLocalFile(folder.absolutePath());
}
