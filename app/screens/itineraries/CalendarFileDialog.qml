import QtQuick
import QtQuick.Dialogs

// The platform's save dialog for an itinerary's calendar file.
FileDialog {
    objectName: "calendarFileDialog"
    title: qsTrId("calendarDialogTitle")
    fileMode: FileDialog.SaveFile
    defaultSuffix: "ics"
    // The toolkit's own word for saving, from its catalogue in the current language.
    acceptLabel: qsTranslate("QPlatformTheme", "Save")
    nameFilters: [qsTrId("calendarFilesFilter") + " (*.ics)"]
}
