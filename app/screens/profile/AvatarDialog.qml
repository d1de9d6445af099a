import QtQuick
import QtQuick.Dialogs

// The platform's file-open dialog for an avatar picture: one file, offered through one filter.
FileDialog {
    objectName: "avatarDialog"
    title: qsTrId("avatarDialogTitle")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTrId("imagesFilter") + " (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"]
}
