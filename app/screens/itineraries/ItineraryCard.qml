import QtQuick
import QtQuick.Templates as T
import Voyalo

// One saved itinerary: the gradient tile, the title and a tag per stop. A tap opens its timeline.
// A button rather than an item delegate: a control's role is its type's own once a screen reader
// is there, and a card that opens a page is a button.
T.AbstractButton {
    id: card

    required property int index
    required property string title
    required property var destinationNames

    signal opened()

    padding: 0
    implicitHeight: implicitContentHeight
    focusPolicy: Qt.StrongFocus
    onClicked: opened()
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: destinationNames.join(", ")
    Accessible.onPressAction: opened()
    Keys.onReturnPressed: opened()
    Keys.onEnterPressed: opened()

    background: Rectangle {
        radius: 16
        color: card.down ? Qt.rgba(1, 1, 1, 0.08) : card.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
        border.width: card.visualFocus ? 2 : 0
        border.color: "white"
    }

    contentItem: GlassPanel {
        // Only the card's look: a pane takes the presses it gets, and the card is what is tapped.
        enabled: false
        borderRadius: 16
        padding: 16

        Column {
            width: parent.width
            spacing: 10

            Row {
                width: parent.width
                spacing: 12
                Rectangle {
                    width: 40
                    height: 40
                    radius: 12
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.primary }
                        GradientStop { position: 1; color: AppTheme.tertiary }
                    }
                    Icon {
                        anchors.centerIn: parent
                        symbol: Icons.map
                        size: 18
                        color: "white"
                    }
                }
                Text {
                    objectName: "itineraryCardTitle"
                    width: parent.width - 52
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.title
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }

            Flow {
                objectName: "itineraryCardTags"
                width: parent.width
                spacing: 6
                Repeater {
                    model: card.destinationNames
                    Rectangle {
                        required property string modelData
                        implicitWidth: children[0].implicitWidth + 20
                        implicitHeight: children[0].implicitHeight + 10
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.14)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.24)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData
                        Text {
                            x: 10
                            y: 5
                            text: parent.modelData
                            color: "white"
                            font.pointSize: TextSize.points(11.5)
                            font.weight: Font.DemiBold
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
