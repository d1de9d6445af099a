import QtQuick
import Voyalo

// A tag on a picture or a card: a fully rounded pill, faint white fill and border, the text in
// white. Not interactive. The cards use the small size; the detail page a larger one.
Rectangle {
    id: chip

    property string text
    property real horizontalInset: 9
    property real verticalInset: 4
    // In pixels, with a fraction where a page asks for one.
    property real fontSize: 10.5

    implicitWidth: label.implicitWidth + 2 * horizontalInset
    implicitHeight: label.implicitHeight + 2 * verticalInset
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.24)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        x: chip.horizontalInset
        y: chip.verticalInset
        text: chip.text
        color: "white"
        font.pointSize: TextSize.points(chip.fontSize)
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
