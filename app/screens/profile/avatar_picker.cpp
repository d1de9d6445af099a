#include "avatar_picker.h"

#include "widgets/file_dialog_task.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

QCoro::Task<std::optional<QString>> pickImageFile(QQmlEngine* engine, QQuickWindow* window) {
    QVariantMap properties;
    // It opens in the picture library, where there is one.
    if (const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        !pictures.isEmpty() && QDir(pictures).exists())
        properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(pictures));
    return chooseFileWithDialog(
        engine, window, QUrl(QStringLiteral("qrc:/Voyalo/screens/profile/AvatarDialog.qml")), properties);
}
