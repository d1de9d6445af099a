import QtQuick
import Voyalo

// Above a page's content while it shows an answer saved earlier because the service could not be
// reached: when that answer was saved, and a button that asks the service again.
GlassPanel {
    id: banner
    objectName: "offlineBanner"

    required property LoadState load
    signal retry()

    // Only a finished load can be offline: a new load or a failure clears it.
    visible: load.offline
    borderRadius: 16
    padding: 12
    // The panel is a control, whose role the toolkit sets back to its own once a screen reader
    // is there: the status is told by the row inside it.
    Accessible.ignored: true

    Row {
        id: row
        objectName: "offlineStatus"
        Accessible.role: Accessible.StatusBar
        Accessible.name: banner.load.offlineNotice
        width: banner.availableWidth
        spacing: 12
        Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            symbol: Icons.cloudOff
            size: 22
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        Text {
            objectName: "offlineNotice"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - icon.width - retryButton.width - 2 * row.spacing
            text: banner.load.offlineNotice
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        OutlinedButton {
            id: retryButton
            objectName: "offlineRetryButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("retryButton")
            iconSymbol: Icons.refresh
            tint: "white"
            outlineColor: Qt.rgba(1, 1, 1, 0.40)
            onClicked: banner.retry()
        }
    }
}
