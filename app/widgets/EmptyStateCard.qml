import QtQuick
import Voyalo

// Replaces a list that came back empty.
Item {
    id: card
    property string icon
    property string title
    property string message

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 80

    Column {
        id: column
        y: 40
        width: parent.width
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: card.icon
            size: 40
            color: Qt.rgba(1, 1, 1, 0.38)
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.title
            color: "white"
            font.pixelSize: 15
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.message
            color: Qt.rgba(1, 1, 1, 0.60)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
