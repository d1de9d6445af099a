import QtQuick
import Voyalo

// The window's transient message, at the bottom of the window above every page. Shows what the
// queue shows; a click takes it away early. Exposed as an alert, so that a screen reader reads it.
Item {
    id: bar

    required property MessageQueue queue

    height: panel.height + 2 * margin
    visible: panel.opacity > 0

    readonly property real margin: 12

    Rectangle {
        id: panel
        objectName: "messageBar"

        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.margin + (bar.queue.showing ? 0 : 12)
        width: Math.min(bar.width - 2 * bar.margin, 600)
        height: Math.max(48, label.implicitHeight + 28)
        radius: 4
        color: AppTheme.inverseSurface
        opacity: bar.queue.showing ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
        Behavior on y {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutCubic
            }
        }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Text {
            id: label
            objectName: "messageText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: bar.queue.text
            color: AppTheme.inverseOnSurface
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }

        TapHandler {
            onTapped: bar.queue.dismiss()
        }
    }
}
