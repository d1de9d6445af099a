import QtQuick
import Voyalo

// A small fully rounded label with an icon on the profile's identity panel.
Item {
    id: pill

    property string icon
    property string label

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 12

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.10)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.20)
    }

    Row {
        id: content
        x: 12
        y: 6
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: pill.icon
            size: 14
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: "white"
            font.pixelSize: 12
            Accessible.ignored: true
        }
    }
}
