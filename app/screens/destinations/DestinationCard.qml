import QtQuick
import Voyalo

// One result of the destination search: the picture on top, then the name, where it lies, the
// description when there is one and the tags. A tap, Enter or Space opens the destination.
// An item rather than the panel itself: Qt 6.4 exposes a Pane as a panel whatever role it is given.
Item {
    id: card

    required property string name
    required property string locationText
    required property string description
    required property bool hasDescription
    required property var tags
    required property string imageUrl
    required property string transitionTag

    signal opened()

    readonly property real borderRadius: 20
    // False while the card lies far outside the scrolled view: the renderer draws every item it
    // is given, seen or not. The card itself stays, with its name and its place in the focus chain.
    property bool drawn: true

    implicitHeight: panel.implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + locationText
    Accessible.focusable: true
    Accessible.onPressAction: card.opened()
    Keys.onReturnPressed: card.opened()
    Keys.onEnterPressed: card.opened()
    Keys.onSpacePressed: card.opened()

    GlassPanel {
        id: panel
        visible: card.drawn
        anchors.fill: parent
        borderRadius: card.borderRadius
        padding: 0
        clip: true
        // The picture covers the top of the card: no frosting is drawn under it.
        hiddenTop: picture.coversItsArea ? picture.height : 0
        Accessible.ignored: true

        Column {
            width: panel.availableWidth

            DestinationPicture {
                id: picture
                objectName: "cardPicture"
                width: parent.width
                height: width * 3 / 4
                look: DestinationPicture.Card
                topRadius: card.borderRadius
                source: card.imageUrl
                tag: card.transitionTag
            }

            Column {
                x: 14
                width: parent.width - 28
                topPadding: 12
                bottomPadding: 14

                Text {
                    objectName: "cardName"
                    width: parent.width
                    text: card.name
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Item { width: 1; height: 6 }
                Row {
                    width: parent.width
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.locationOn
                        size: 15
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    Text {
                        objectName: "cardLocation"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 19
                        text: card.locationText
                        color: Qt.rgba(1, 1, 1, 0.70)
                        font.pixelSize: 13 // 12.5: a pixel size is whole
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                }
                Item { width: 1; height: 8; visible: card.hasDescription }
                Text {
                    objectName: "cardDescription"
                    visible: card.hasDescription
                    width: parent.width
                    text: card.description
                    color: Qt.rgba(1, 1, 1, 0.88)
                    font.pixelSize: 13
                    lineHeight: 1.35
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Item { width: 1; height: 10; visible: card.tags.length > 0 }
                Flow {
                    objectName: "cardTags"
                    visible: card.tags.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: card.tags
                        TagChip {
                            required property string modelData
                            text: modelData
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    // Over the panel, which takes presses for itself; a drag still scrolls the page.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }

    // The keyboard focus, drawn over the card's own border.
    Rectangle {
        anchors.fill: parent
        visible: card.activeFocus
        radius: card.borderRadius
        color: "transparent"
        border.width: 2
        border.color: AppTheme.inversePrimary
    }
}
