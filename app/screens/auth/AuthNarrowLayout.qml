import QtQuick
import Voyalo

// The logo on top, the card resting at the bottom; the card scrolls up when the window is low.
Item {
    id: layout

    required property AuthScreen screen
    objectName: "narrowLayout"
    readonly property Item card: narrowCard

    LogoLockup {
        id: narrowLogo
        objectName: "narrowLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        size: 40
    }

    PageFlickable {
        id: flick
        x: 0
        y: narrowLogo.y + narrowLogo.height
        width: parent.width
        height: parent.height - y
        // At least as tall as the area less 16, plus a margin of 16 on both ends.
        contentHeight: Math.max(height - 16, narrowCard.height) + 32
        clip: true

        // The view begins at its bottom end and stays there as the card grows or the
        // window changes, unless the traveller has scrolled.
        property bool pinnedToBottom: true
        function pin() {
            if (pinnedToBottom)
                contentY = Math.max(0, contentHeight - height)
        }
        onContentHeightChanged: pin()
        onHeightChanged: pin()
        Component.onCompleted: pin()
        onMovementEnded: pinnedToBottom = contentY >= contentHeight - height - 1

        AuthCard {
            id: narrowCard
            x: 16
            y: flick.contentHeight - 16 - height
            width: flick.width - 32
            borderRadius: 24
            form: layout.screen.form
            controller: layout.screen.controller
        }
    }
}
