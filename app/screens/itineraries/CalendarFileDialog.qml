import QtQuick
import QtQuick.Dialogs
import Voyalo

// The platform's save dialog for an itinerary's calendar file.
FileChoiceDialog {
    objectName: "calendarFileDialog"
    title: qsTrId("calendarDialogTitle")
    fileMode: FileDialog.SaveFile
    defaultSuffix: "ics"
    // The toolkit's own word for saving, from its catalogue in the current language.
    acceptLabel: qsTranslate("QPlatformTheme", "Save")
    nameFilters: [qsTrId("calendarFilesFilter") + " (*.ics)"]
}
