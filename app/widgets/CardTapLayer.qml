import QtQuick
import Voyalo

// The top layer of a card that opens a page: it takes the pointer's clicks over the card's panel
// (a drag still scrolls the page) and draws the keyboard focus ring over the card's border. A
// clicked card takes the focus, so that it has it again when the page it opened closes; no ring is
// drawn for that focus, as for any clicked control.
Item {
    id: layer

    // The card: it has the focus and is what opens.
    required property Item focusTarget
    property real radius

    signal tapped()

    anchors.fill: parent

    property bool clickedFocus: false
    Connections {
        target: layer.focusTarget
        function onActiveFocusChanged() {
            if (!layer.focusTarget.activeFocus)
                layer.clickedFocus = false
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            layer.clickedFocus = true
            layer.focusTarget.forceActiveFocus(Qt.MouseFocusReason)
            layer.tapped()
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: layer.focusTarget.activeFocus && !layer.clickedFocus
        radius: layer.radius
        color: "transparent"
        border.width: 2
        border.color: AppTheme.inversePrimary
    }
}
