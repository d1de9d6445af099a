import QtQuick

// A tag on a picture or a card: a fully rounded pill, faint white fill and border, the text in
// white. Not interactive. The cards use the small size; the detail page a larger one.
Rectangle {
    id: chip

    property string text
    property real horizontalInset: 9
    property real verticalInset: 4
    // The cards ask for 10.5; a pixel size is whole, so 11.
    property int fontSize: 11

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
        font.pixelSize: chip.fontSize
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
