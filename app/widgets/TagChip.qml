import QtQuick

// A tag on a picture or a card: a fully rounded pill, faint white fill and border, the text in
// white. Not interactive.
Rectangle {
    id: chip

    property string text

    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.24)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        x: 9
        y: 4
        text: chip.text
        color: "white"
        font.pixelSize: 10.5
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
