import QtQuick
import QtQuick.Dialogs
import Voyalo

// The platform's file dialog for a page state's FileChoice: it opens when the state asks and hands
// back the chosen file, or the dismissal. The control that had the focus gets it back afterwards.
FileDialog {
    id: dialog

    required property FileChoice choice

    Connections {
        target: dialog.choice
        function onRequested(folder: url, offeredFile: url) {
            dialog.currentFolder = folder
            if (String(offeredFile) !== "")
                dialog.selectedFile = offeredFile
            dialog.choice.keepFocusOf(dialog.parentWindow)
            dialog.open()
            dialog.choice.prepareDrawnDialog(dialog, dialog.parentWindow)
        }
    }

    onAccepted: dialog.choice.choose(dialog.selectedFile)
    onRejected: dialog.choice.dismiss()
}
