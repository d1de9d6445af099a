import QtQuick
import Voyalo

// One result of the destination search, sized by the grid. It is what a screen reader and the
// keyboard reach: a tap, Enter or Space opens the destination. What it shows (the picture on top,
// then the name, where it lies, the description when there is one and the tags) is its face,
// DestinationCardFace, made only while the card lies near the scrolled view.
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
    // Its place in the whole list of results.
    required property int row

    signal opened()

    readonly property real borderRadius: 20
    // True while the card lies near the scrolled view. The grid makes cards only for the rows near
    // the view, so this is false mostly for a card the view has just left, before the grid lets it go,
    // and until the grid has placed the card: before that, every card would seem to lie at the top.
    // Its panel, picture and texts are made only while it is true (a card held about 0.7 MB).
    property bool drawn: false
    // Made over the next frames rather than at once: for the cards that scrolling brings near, so
    // that a scrolled frame does not wait for a whole row of them. The first cards of a result are
    // made at once, so that the results show whole.
    property bool makeInPieces: false
    // The panel, picture and texts are made.
    readonly property bool made: content.status === Loader.Ready

    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + locationText
    Accessible.description: (hasDescription ? description + "\n" : "") + tags.join(", ")
    Accessible.focusable: true
    Accessible.onPressAction: card.opened()
    Keys.onReturnPressed: card.opened()
    Keys.onEnterPressed: card.opened()
    Keys.onSpacePressed: card.opened()

    ViewLoader {
        id: content
        anchors.fill: parent
        active: card.drawn
        asynchronous: card.makeInPieces
        file: Qt.resolvedUrl("DestinationCardFace.qml")
        viewProperties: ({card: card})
    }

    CardTapLayer {
        focusTarget: card
        radius: card.borderRadius
        onTapped: card.opened()
    }
}
