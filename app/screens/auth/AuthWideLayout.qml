import QtQuick
import Voyalo

// Two columns: the tagline and the card, sharing the row 6 to 5 after a gap of 48.
PageFlickable {
    id: flick

    required property AuthScreen screen
    objectName: "wideLayout"
    readonly property Item card: wideCard
    // Too low to hold the row below the logo: the view itself starts below the logo, so
    // that what scrolls never passes under it.
    readonly property bool low: flick.screen.height < flick.screen.logoClearance + row.height + 40
    y: low ? flick.screen.logoClearance - 8 : 0
    height: flick.screen.height - y
    width: flick.screen.width
    clip: low
    readonly property real contentTop: low ? 8 : Math.max(40, flick.screen.logoClearance)
    contentHeight: Math.max(height, contentTop + row.height + 40)

    Row {
        id: row
        readonly property real share: (width - spacing) / 11
        x: (flick.width - width) / 2
        y: Math.max(flick.contentTop, (flick.contentHeight - height) / 2)
        width: Math.min(flick.width - 80, 1160)
        spacing: 48

        TaglineColumn {
            anchors.verticalCenter: parent.verticalCenter
            width: row.share * 6
        }
        AuthCard {
            id: wideCard
            anchors.verticalCenter: parent.verticalCenter
            width: row.share * 5
            borderRadius: 28
            form: flick.screen.form
            controller: flick.screen.controller
        }
    }
}
