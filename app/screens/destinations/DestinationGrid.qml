import QtQuick
import Voyalo

// The result grid of the destination search: cards only for the rows near the page's view, the
// grid's height standing for the rest.
Item {
    id: grid
    objectName: "destinationGrid"

    required property DestinationsPage page

    readonly property int columns: grid.page.pageState.columns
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
        void grid.page.layoutSize
        return mapToItem(grid.page.scroller.contentItem, 0, 0).y
    }
    readonly property real viewTop: grid.page.scroller.contentY - topInPage - grid.page.height / 2
    readonly property real viewBottom: grid.page.scroller.contentY - topInPage + 1.5 * grid.page.height

    // Only the cards of the rows near the view are made; the grid's height holds the rest.
    readonly property var cards: grid.page.pageState.visibleResults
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

    // The cells are sized, placed and wired as they are made.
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
            card.opened.connect(() => grid.page.open(card.row, card.transitionTag))
        }
        DestinationCard {}
    }
}
