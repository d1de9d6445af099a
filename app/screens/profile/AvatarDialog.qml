import QtQuick
import QtQuick.Dialogs
import Voyalo

// The platform's file-open dialog for an avatar picture: one file, offered through one filter.
FileChoiceDialog {
    objectName: "avatarDialog"
    title: qsTrId("avatarDialogTitle")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTrId("imagesFilter") + " (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"]
}
