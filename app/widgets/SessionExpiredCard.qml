import QtQuick
import QtQuick.Controls
import Voyalo

// Replaces a list whose load was refused for lack of a valid session; its button signs out.
Item {
    id: card
    required property SessionController controller

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        y: 32
        width: parent.width
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: Icons.lockClock
            size: 40
            color: Qt.rgba(1, 1, 1, 0.54)
        }
        Item { width: 1; height: 12 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("sessionExpiredTitle")
            color: "white"
            font.pixelSize: 16
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("sessionExpiredMessage")
            color: Qt.rgba(1, 1, 1, 0.70)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 16 }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            text: qsTrId("signInAgain")
            icon.source: ""
            Accessible.name: text
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: Icons.login
                    size: 18
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("signInAgain")
                    color: "white"
                    font.weight: Font.Medium
                    Accessible.ignored: true
                }
            }
            // Signs out without waiting; the root view then shows the sign-in screen.
            onClicked: SessionCommands.signOut(card.controller)
        }
    }
}
