import QtQuick
import Voyalo

// A small rounded label with an icon. It does not react to taps. A plain item rather than a
// control: Qt 6.4 exposes every Pane as a panel whatever role it is given, and this is only text.
Item {
    id: pill
    property string icon
    property string label

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 16

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.16)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }

    Row {
        id: content
        x: 12
        y: 8
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: pill.icon
            size: 18
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: "white"
            font.pixelSize: 14
            Accessible.ignored: true
        }
    }
}
