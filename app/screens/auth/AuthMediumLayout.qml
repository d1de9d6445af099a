import QtQuick
import Voyalo

// The card alone, centred, at most 480 wide.
PageFlickable {
    id: flick

    required property AuthScreen screen
    objectName: "mediumLayout"
    readonly property Item card: mediumCard
    readonly property bool low: flick.screen.height < flick.screen.logoClearance + mediumCard.height + 24
    y: low ? flick.screen.logoClearance - 8 : 0
    height: flick.screen.height - y
    width: flick.screen.width
    clip: low
    readonly property real contentTop: low ? 8 : Math.max(24, flick.screen.logoClearance)
    contentHeight: Math.max(height, contentTop + mediumCard.height + 24)

    AuthCard {
        id: mediumCard
        x: (flick.width - width) / 2
        y: Math.max(flick.contentTop, (flick.contentHeight - height) / 2)
        width: Math.min(flick.width - 48, 480)
        borderRadius: 28
        form: flick.screen.form
        controller: flick.screen.controller
    }
}
