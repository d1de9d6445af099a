pragma ComponentBehavior: Bound
import QtQuick
import Voyalo

// One destination in full, pushed over the shell: the large picture, the name, where it lies, the
// tags and the whole description. It loads nothing but the picture; everything else comes with the
// record it is given (the page state's detailFor a result).
FocusScope {
    id: page

    required property DestinationDetailState detail
    // The tag of the picture on the card that opened the page, which flies here.
    property string heroTag

    // The content block: at most 760 wide, centred, with 16 of margin inside.
    readonly property real blockWidth: Math.min(760, width)
    property Item glassBackdrop: background

    Accessible.role: Accessible.Pane
    Accessible.name: detail.name

    // The page reads by keyboard too: arrows, Page Up and Down, Space, Home and End scroll it.
    focus: true
    Keys.onPressed: (event) => {
        if (!scroller.scrollForKey(event))
            return
        event.accepted = true
        followsEnd = event.key === Qt.Key_End
    }
    // After End, the view stays at the end while the description's pieces near it take their real
    // heights in place of the estimated ones; any other scrolling ends that.
    property bool followsEnd: false

    ScreenBackground {
        id: background
        objectName: "detailBackground"
        anchors.fill: parent
        overlay: ScreenBackground.Flat
    }

    PageFlickable {
        id: scroller
        objectName: "detailScroll"
        anchors.fill: parent
        contentHeight: column.height + 32
        onContentHeightChanged: {
            if (page.followsEnd)
                contentY = Math.max(0, contentHeight - height)
        }
        onMovementStarted: page.followsEnd = false

        Column {
            id: column
            objectName: "detailColumn"
            x: (scroller.width - page.blockWidth) / 2 + 16
            y: 16
            width: page.blockWidth - 32
            spacing: 0

            Item {
                width: parent.width
                height: width * 3 / 4

                DestinationPicture {
                    id: hero
                    objectName: "detailPicture"
                    anchors.fill: parent
                    look: DestinationPicture.Detail
                    topRadius: 24
                    bottomRadius: 24
                    source: page.detail.imageUrl
                    tag: page.heroTag
                }
                // Black 35% at the top edge, clear from 35% of the height down.
                Rectangle {
                    objectName: "detailShade"
                    anchors.fill: parent
                    radius: 24
                    opacity: hero.opacity
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.35) }
                        GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0) }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
                    }
                }
            }

            Item { width: 1; height: 18 }

            GlassPanel {
                objectName: "detailPanel"
                Accessible.name: page.detail.name
                width: parent.width
                borderRadius: 22
                padding: 18

                Column {
                    width: parent.width

                    Text {
                        objectName: "detailName"
                        width: parent.width
                        text: page.detail.name
                        color: "white"
                        font.pixelSize: 22
                        font.weight: Font.ExtraBold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Item { width: 1; height: 8 }
                    Row {
                        width: parent.width
                        spacing: 6
                        Icon {
                            symbol: Icons.locationOn
                            size: 18
                            color: Qt.rgba(1, 1, 1, 0.70)
                        }
                        Text {
                            objectName: "detailLocation"
                            width: parent.width - 24
                            text: page.detail.locationText
                            color: Qt.rgba(1, 1, 1, 0.70)
                            font.pointSize: TextSize.points(14.5)
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    Item { width: 1; height: 14; visible: page.detail.tags.length > 0 }
                    Flow {
                        objectName: "detailTags"
                        visible: page.detail.tags.length > 0
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: page.detail.tags
                            TagChip {
                                required property string modelData
                                text: modelData
                                horizontalInset: 11
                                verticalInset: 6
                                fontSize: 12
                            }
                        }
                    }
                    Item { width: 1; height: 18; visible: page.detail.hasDescription }
                    Rectangle {
                        objectName: "detailRule"
                        visible: page.detail.hasDescription
                        width: parent.width
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.24)
                    }
                    Item { width: 1; height: 18; visible: page.detail.hasDescription }
                    // The description in pieces, each laid out only while it lies near the view: a
                    // description of megabytes would otherwise stall the frame that shows the page.
                    // Far from the view a piece holds a height estimated from its length.
                    Column {
                        id: descriptionColumn
                        objectName: "detailDescription"
                        visible: page.detail.hasDescription
                        width: parent.width
                        // Where the column lies in the scrolled content; it moves only with the layout.
                        readonly property real contentTop: {
                            void column.height
                            void page.width
                            return mapToItem(scroller.contentItem, 0, 0).y
                        }
                        Repeater {
                            model: page.detail.descriptionPieces
                            Item {
                                id: piece
                                required property string modelData
                                readonly property real lineHeight: 15 * 1.5
                                readonly property real estimate:
                                    Math.ceil(modelData.length * 7.5 / Math.max(1, width)) * lineHeight
                                readonly property real pieceTop: y + descriptionColumn.contentTop
                                readonly property bool near: pieceTop + estimate >= scroller.contentY - scroller.height
                                                             && pieceTop <= scroller.contentY + 2 * scroller.height
                                width: descriptionColumn.width
                                // Once laid out, a piece keeps its real height (until the width
                                // changes), so that heights settle as the page is read.
                                property real measured: 0
                                onWidthChanged: measured = 0
                                height: measured > 0 ? measured : estimate
                                // Far from the view the text is empty: nothing of it is laid out.
                                Text {
                                    id: pieceText
                                    objectName: "detailDescriptionPiece"
                                    visible: piece.near
                                    width: parent.width
                                    text: piece.near ? piece.modelData : ""
                                    color: Qt.rgba(1, 1, 1, 0.92)
                                    font.pixelSize: 15
                                    lineHeight: 1.5
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                    onImplicitHeightChanged: {
                                        if (piece.near && implicitHeight > 0)
                                            piece.measured = implicitHeight
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Fixed above the content: it does not scroll away.
    BackButton {
        x: 16
        y: 16
    }
}
