import QtQuick
import Voyalo

// One recommended destination: the square thumbnail beside the name, where it lies, the start of
// the description and a pill per tag. A tap, Enter or Space opens the destination.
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
        anchors.left: parent.left
        anchors.right: parent.right
        borderRadius: 18
        padding: 16
        Accessible.ignored: true

        Item {
            implicitHeight: Math.max(thumbnail.height, texts.implicitHeight)

            DestinationPicture {
                id: thumbnail
                objectName: "cardThumbnail"
                width: 92
                height: 92
                look: DestinationPicture.Thumbnail
                topRadius: 14
                bottomRadius: 14
                source: card.imageUrl
                tag: card.transitionTag
            }

            Column {
                id: texts
                x: thumbnail.width + 14
                width: panel.availableWidth - x

                Text {
                    objectName: "cardName"
                    width: parent.width
                    text: card.name
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                Item { width: 1; height: 2 }
                Row {
                    width: parent.width
                    spacing: 3
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.locationOn
                        size: 13
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    Text {
                        objectName: "cardLocation"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 16
                        text: card.locationText
                        color: Qt.rgba(1, 1, 1, 0.70)
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                }
                Item { width: 1; height: 6; visible: card.hasDescription }
                Text {
                    objectName: "cardDescription"
                    visible: card.hasDescription
                    width: parent.width
                    text: card.description
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pointSize: TextSize.points(12.5)
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Item { width: 1; height: 8; visible: card.tags.length > 0 }
                Flow {
                    objectName: "cardTags"
                    visible: card.tags.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: card.tags
                        FeaturePill {
                            required property string modelData
                            icon: Icons.priceTag
                            label: modelData
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    CardTapLayer {
        focusTarget: card
        radius: 18
        onTapped: card.opened()
    }
}
