import QtQuick
import QtQuick.Templates as T
import Voyalo

// A small rounded label with an icon. It does not react to taps.
T.Pane {
    id: pill
    property string icon
    property string label

    // The template has no size of its own: as large as the content plus the margins.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.16)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }

    contentItem: Row {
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
