import QtQuick
import Voyalo

// Replaces a list that came back empty.
StateCard {
    // The icon font's symbol shown on top.
    property alias icon: card.iconSymbol

    id: card
    spacing: 40
    iconSize: 40
    iconOpacity: 0.38
    titleSize: 15
    titleGap: 12
    messageGap: 6
    messageOpacity: 0.60
}
