import QtQuick
import Voyalo

// What the three state cards share: a column centred on one axis, with space above and below and
// none at the sides: an icon, a title, a message and an optional action, each gap given. As wide
// as its widest item unless the layout gives it a width; a message that wraps takes all of it.
Item {
    id: card

    // Space above and below the column.
    property real spacing: 32

    property string iconSymbol
    property real iconSize: 40
    property real iconOpacity: 0.54

    // No title: the message follows the icon directly.
    property string title
    property real titleSize: 16
    property real titleGap: 12

    property string message
    property real messageOpacity: 0.70
    property real messageGap: 6
    property int messageRole: Accessible.StaticText

    // A control below the message, or none: what the card declares as its child.
    default property alias action: actionSlot.data
    property real actionGap: 16

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 2 * spacing

    Column {
        id: column
        y: card.spacing
        width: parent.width

        Icon {
            objectName: "stateIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: card.iconSymbol
            size: card.iconSize
            color: Qt.rgba(1, 1, 1, card.iconOpacity)
        }
        Item {
            width: 1
            height: card.titleGap
            visible: card.title !== ""
        }
        Text {
            objectName: "stateTitle"
            visible: card.title !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.title
            color: "white"
            font.pixelSize: card.titleSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            width: 1
            height: card.messageGap
        }
        Text {
            objectName: "stateMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.message
            color: Qt.rgba(1, 1, 1, card.messageOpacity)
            Accessible.role: card.messageRole
            Accessible.name: text
        }
        Item {
            width: 1
            height: card.actionGap
            visible: actionSlot.visible
        }
        Item {
            id: actionSlot
            anchors.horizontalCenter: parent.horizontalCenter
            visible: children.length > 0
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
