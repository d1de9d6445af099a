import QtQuick
import Voyalo

// Replaces a list whose load failed; the screen decides how the traveller retries.
Item {
    id: card
    property string message

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        y: 32
        width: parent.width
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: Icons.errorOutline
            size: 36
            color: Qt.rgba(1, 1, 1, 0.54)
        }
        Item { width: 1; height: 10 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.message
            color: Qt.rgba(1, 1, 1, 0.70)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
