import QtQuick
import Voyalo

// One symbol of the icon font. Decorative by itself: the control around it carries the name.
Text {
    property alias symbol: icon.text
    property real size: 24

    id: icon
    font.family: IconFont.family
    font.pixelSize: size
    color: "white"
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
