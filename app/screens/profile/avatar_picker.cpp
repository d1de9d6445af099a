#include "avatar_picker.h"

#include "widgets/file_dialog_task.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

QCoro::Task<std::optional<QString>> pickImageFile(QQmlEngine* engine, QQuickWindow* window) {
    // It opens in the picture library, where there is one, else in the home folder: never in the
    // program's working folder.
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (folder.path().isEmpty() || !folder.exists())
        folder = QDir::home();
    const QVariantMap properties{{QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder.absolutePath())}};
    return chooseFileWithDialog(
        engine, window, QUrl(QStringLiteral("qrc:/Voyalo/screens/profile/AvatarDialog.qml")), properties);
}
