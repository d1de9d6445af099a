import QtQuick

// What the destination search shows when it found nothing.
Item {
    implicitHeight: emptyText.implicitHeight + 80
    Text {
        id: emptyText
        objectName: "noDestinationsFound"
        y: 40
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTrId("noDestinationsFound")
        color: Qt.rgba(1, 1, 1, 0.70)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
