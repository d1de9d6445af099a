import QtQuick
import Voyalo

// What a destination card shows while it lies near the scrolled view: the frosted panel with the
// picture on top, then the name, where it lies, the description when there is one and the tags.
GlassPanel {
    id: panel
    required property DestinationCard card
    borderRadius: panel.card.borderRadius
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
            topRadius: panel.card.borderRadius
            source: panel.card.imageUrl
            tag: panel.card.transitionTag
        }

        Column {
            x: 14
            width: parent.width - 28
            topPadding: 12
            bottomPadding: 14

            Text {
                objectName: "cardName"
                width: parent.width
                text: panel.card.name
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
                    text: panel.card.locationText
                    color: Qt.rgba(1, 1, 1, 0.70)
                    font.pointSize: TextSize.points(12.5)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
            }
            Item { width: 1; height: 8; visible: panel.card.hasDescription }
            Text {
                objectName: "cardDescription"
                visible: panel.card.hasDescription
                width: parent.width
                text: panel.card.description
                color: Qt.rgba(1, 1, 1, 0.88)
                font.pixelSize: 13
                lineHeight: 1.35
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Item { width: 1; height: 10; visible: panel.card.tags.length > 0 }
            Flow {
                objectName: "cardTags"
                visible: panel.card.tags.length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: panel.card.tags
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
