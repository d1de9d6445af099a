pragma ComponentBehavior: Bound
import QtQuick
import Voyalo

// The recommended destinations, one card under the other.
Column {
    id: list
    objectName: "recommendationList"

    required property RecommendationsPage page

    // Each card is followed by 12 of space, the last one too.
    spacing: 12
    bottomPadding: 12

    Repeater {
        model: list.page.pageState.results
        RecommendationCard {
            required property int index
            width: list.width
            height: implicitHeight
            onOpened: list.page.open(index, transitionTag)
        }
    }
}
