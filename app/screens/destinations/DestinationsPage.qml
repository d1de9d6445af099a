import QtQuick
import QtQuick.Templates as T
import Voyalo

// The Destinations section: a heading, the frosted search bar and the result grid, all in one
// column that scrolls as a whole. A card opens the destination's detail page over the shell; this
// page stays alive below it, search text, results and scroll position included.
Item {
    id: page

    required property SessionController controller
    readonly property alias pageState: pageState
    readonly property alias scroller: scroller

    DestinationsPageState {
        id: pageState
        controller: page.controller
        availableWidth: page.width
    }

    // Opens the destination in row `row`, whose picture carries `tag`, of the results.
    function open(row: int, tag: string) {
        const detail = pageState.detailFor(row)
        const pages = AppWindow.pages as PageStack
        if (detail && pages)
            pages.push(detailPage, {detail: detail, heroTag: tag})
    }

    Component {
        id: detailPage
        DestinationDetailPage {}
    }

    // For the grid, which cannot see the ids of this file: the scrolled view and the layout above it.
    readonly property real viewTop: scroller.contentY
    readonly property Item scrollContent: scroller.contentItem
    readonly property size layoutSize: Qt.size(content.width, content.height)

    PageFlickable {
        id: scroller
        objectName: "destinationsScroll"
        anchors.fill: parent
        contentHeight: content.height + 32

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32

            Text {
                objectName: "destinationsTitle"
                width: parent.width
                text: qsTrId("destinationsTitle")
                color: "white"
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: qsTrId("destinationsSubtitle")
                color: Qt.rgba(1, 1, 1, 0.70)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 14 }

            GlassPanel {
                id: searchBar
                objectName: "searchBar"
                width: parent.width
                borderRadius: 18
                // A screen reader announces the group by what it is for.
                Accessible.name: qsTrId("destinationsSearchHint")
                leftPadding: 16
                topPadding: 8
                rightPadding: 8
                bottomPadding: 8

                Item {
                    implicitHeight: Math.max(searchField.implicitHeight, searchButton.implicitHeight)
                    width: searchBar.availableWidth

                    Icon {
                        id: magnifier
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.search
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    T.TextField {
                        id: searchField
                        objectName: "searchField"
                        anchors.left: magnifier.right
                        anchors.leftMargin: 10
                        anchors.right: searchButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        implicitHeight: 40
                        verticalAlignment: TextInput.AlignVCenter
                        text: pageState.query
                        onTextEdited: pageState.query = text
                        onAccepted: pageState.search()
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.30)
                        selectedTextColor: "white"
                        placeholderText: qsTrId("destinationsSearchHint")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.60)
                        font.pixelSize: 15
                        Accessible.name: placeholderText
                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            visible: searchField.text === "" && !searchField.preeditText
                            text: searchField.placeholderText
                            color: searchField.placeholderTextColor
                            font: searchField.font
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                    }
                    FilledButton {
                        id: searchButton
                        objectName: "searchButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("searchButton")
                        onClicked: pageState.search()
                    }
                }
            }
            Item { width: 1; height: 16 }

            OfflineBanner {
                id: offlineBanner
                width: parent.width
                load: pageState.load
                onRetry: pageState.reload()
            }
            Item { width: 1; height: 16; visible: offlineBanner.visible }

            LoadView {
                id: results
                objectName: "destinationResults"
                width: parent.width
                height: implicitHeight
                load: pageState.load
                controller: page.controller
                spacing: 40
                failedMessage: pageState.errorMessage
                empty: emptyView
                content: gridView
            }
        }
    }

    // A Component does not see the ids of this file: its views find the page among their ancestors.
    Component {
        id: emptyView
        Item {
            implicitHeight: emptyText.implicitHeight + 80
            Text {
                id: emptyText
                objectName: "noDestinationsFound"
                y: 40
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("noDestinationsFound")
                color: Qt.rgba(1, 1, 1, 0.70)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Component {
        id: gridView
        Item {
            id: grid
            objectName: "destinationGrid"

            function owningPage(): DestinationsPage {
                for (let up = parent; up; up = up.parent) {
                    const found = up as DestinationsPage
                    if (found)
                        return found
                }
                return null
            }
            readonly property DestinationsPage owner: owningPage()
            readonly property int columns: owner ? owner.pageState.columns : 1
            readonly property real columnSpacing: 14
            readonly property real rowSpacing: 14
            readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
            readonly property real cellHeight: cellWidth / 0.63

            // The scrolled view in the grid's own coordinates, half a screen's height wider on each
            // side, so that a card's picture has loaded by the time scrolling shows it: fetched from
            // a local service, a card's picture showed at most about a tenth of a second after the
            // card was made, and the half screen lasts a quarter of a second at 1200 pixels a second.
            // Where the grid lies in the page moves only with the layout above it, which the page's
            // layoutSize follows.
            readonly property real topInPage: {
                if (!owner)
                    return 0
                void owner.layoutSize
                return mapToItem(owner.scrollContent, 0, 0).y
            }
            readonly property real viewTop: owner ? owner.viewTop - topInPage - owner.height / 2 : 0
            readonly property real viewBottom: owner ? owner.viewTop - topInPage + 1.5 * owner.height : 0

            // Only the cards of the rows near the view are made; the grid's height holds the rest.
            readonly property var cards: owner ? owner.pageState.visibleResults : null
            readonly property int rows: cards ? cards.gridRows : 0
            implicitHeight: rows > 0 ? rows * cellHeight + (rows - 1) * rowSpacing : 0
            Binding {
                target: grid.cards
                property: "rowPitch"
                value: grid.cellHeight + grid.rowSpacing
            }
            Binding {
                target: grid.cards
                property: "span"
                value: Qt.point(grid.viewTop, grid.viewBottom)
            }

            // Set once the grid has a width: where the cards lie is known only then. Setting `placed`
            // makes the cards near the view at once; `shown`, set after it, has those that scrolling
            // brings near later made over a few frames each.
            property bool placed: false
            property bool shown: false
            onWidthChanged: {
                if (width > 0 && !placed) {
                    placed = true
                    shown = true
                }
            }

            // The cells are sized, placed and wired here: a delegate does not see the ids around it.
            Repeater {
                model: grid.cards
                onItemAdded: (index, item) => {
                    const card = item as DestinationCard
                    card.x = Qt.binding(() => (card.row % grid.columns) * (grid.cellWidth + grid.columnSpacing))
                    card.y = Qt.binding(() => Math.floor(card.row / grid.columns) * (grid.cellHeight + grid.rowSpacing))
                    card.width = Qt.binding(() => grid.cellWidth)
                    card.height = Qt.binding(() => grid.cellHeight)
                    // Before `drawn`, which makes the card's face at once when it is true: a card
                    // that scrolling brings near is made in pieces, not in the frame that adds it.
                    card.makeInPieces = Qt.binding(() => grid.shown)
                    // Against the window's own span, which changes after its rows do: on a jump the
                    // cards held show the rows there, and a card measured against the new view at
                    // its old place would let its panel go only to make it again.
                    card.drawn = Qt.binding(() => grid.placed && card.y + card.height >= grid.cards.span.x
                                                  && card.y <= grid.cards.span.y)
                    card.opened.connect(() => grid.owner.open(card.row, card.transitionTag))
                }
                DestinationCard {}
            }
        }
    }
}
