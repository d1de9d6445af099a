import QtQuick
import QtQuick.Controls

// The scroll bar of a page over the dark background pictures: light, drawn only when the
// content does not fit, and left out of the accessibility tree, since scrolling follows the
// keyboard focus and the bar is for the eye and the pointer.
ScrollBar {
    id: bar

    readonly property bool needed: size < 1.0

    objectName: "pageScrollBar"

    visible: needed
    policy: needed ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    Accessible.ignored: true
    // Should the toolkit bring the bar back into the tree (it does when it sets the bar's role
    // after this), it is at least named after the view it scrolls.
    Accessible.name: bar.parent ? bar.parent.Accessible.name : ""
    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: Qt.rgba(1, 1, 1, bar.pressed ? 0.9 : 0.7)
    }
}
