import QtQuick
import Voyalo

// One figure of the identity panel: an icon, the value and its label, centred in its share.
Item {
    id: tile

    property string icon
    property string value
    property string label

    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: label
    Accessible.description: value

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: tile.icon
            size: 20
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: tile.objectName + "Value"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.value
            color: "white"
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            Accessible.ignored: true
        }
        Item { width: 1; height: 2 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: tile.label
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pointSize: TextSize.points(11.5)
            Accessible.ignored: true
        }
    }
}
