import QtQuick
import QtQuick.Controls.Material
import Voyalo

// The sign-in and registration screen: one card in two modes, laid out in three steps by width.
// It never navigates; the root view follows the controller once a token is held.
Item {
    id: screen

    required property SessionController controller
    property Item glassBackdrop: background

    readonly property alias form: authForm

    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    AuthScreenState {
        id: authForm
        controller: screen.controller
        width: screen.width
    }

    ScreenBackground {
        id: background
        anchors.fill: parent
        overlay: ScreenBackground.SignIn
        // The window shows the home over its black.
        overBlack: true
    }

    // The control that had the keyboard focus, by object name: a change of layout rebuilds the
    // card, and the focus goes back to the same control in the new one.
    property string focusedName: ""
    Window.onActiveFocusItemChanged: {
        const item = Window.activeFocusItem
        if (item && item.objectName !== "" && layoutLoader.item && isInside(item, layoutLoader.item))
            focusedName = item.objectName
    }
    function isInside(item, ancestor) {
        for (let up = item; up; up = up.parent) {
            if (up === ancestor)
                return true
        }
        return false
    }
    function findNamed(item, name) {
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        focus: true
        sourceComponent: authForm.layout === Breakpoints.Wide ? wideLayout
                       : authForm.layout === Breakpoints.Medium ? mediumLayout : narrowLayout
        // At start the user name field has the focus; after a change of layout, what had it.
        onLoaded: {
            const again = screen.focusedName !== "" ? screen.findNamed(item, screen.focusedName) : null
            if (again)
                again.forceActiveFocus(Qt.OtherFocusReason)
            else
                item.card.focusFirstField()
        }
    }

    LogoLockup {
        id: cornerLogo
        objectName: "cornerLogo"
        visible: authForm.layout !== Breakpoints.Narrow
        x: 32
        y: 32
        size: 46
    }
    // Content of the medium and wide layouts starts below the corner logo when the window is too
    // low to centre it clear of the logo.
    readonly property real logoClearance: cornerLogo.y + cornerLogo.height + 16

    // The scrolling view of every layout: its scroll bar is drawn whenever the content does not
    // fit, and is not there otherwise; a control that takes the focus is scrolled into view.
    component AuthFlickable: PageFlickable {
        // Neither this inline component nor a layout's Component sees the ids of this file: the
        // screen is found among the ancestors, which the loader has set before any binding runs.
        function owningScreen(): AuthScreen {
            for (let up = parent; up; up = up.parent) {
                const found = up as AuthScreen
                if (found)
                    return found
            }
            return null
        }
    }

    // Two columns: the tagline and the card, sharing the row 6 to 5 after a gap of 48.
    Component {
        id: wideLayout
        AuthFlickable {
            id: flick
            objectName: "wideLayout"
            readonly property Item card: wideCard
            // Too low to hold the row below the logo: the view itself starts below the logo, so
            // that what scrolls never passes under it.
            readonly property bool low: owningScreen().height < owningScreen().logoClearance + row.height + 40
            y: low ? owningScreen().logoClearance - 8 : 0
            height: owningScreen().height - y
            width: owningScreen().width
            clip: low
            readonly property real contentTop: low ? 8 : Math.max(40, owningScreen().logoClearance)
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
                    form: flick.owningScreen().form
                    controller: flick.owningScreen().controller
                }
            }
        }
    }

    // The card alone, centred, at most 480 wide.
    Component {
        id: mediumLayout
        AuthFlickable {
            id: flick
            objectName: "mediumLayout"
            readonly property Item card: mediumCard
            readonly property bool low: owningScreen().height < owningScreen().logoClearance + mediumCard.height + 24
            y: low ? owningScreen().logoClearance - 8 : 0
            height: owningScreen().height - y
            width: owningScreen().width
            clip: low
            readonly property real contentTop: low ? 8 : Math.max(24, owningScreen().logoClearance)
            contentHeight: Math.max(height, contentTop + mediumCard.height + 24)

            AuthCard {
                id: mediumCard
                x: (flick.width - width) / 2
                y: Math.max(flick.contentTop, (flick.contentHeight - height) / 2)
                width: Math.min(flick.width - 48, 480)
                borderRadius: 28
                form: flick.owningScreen().form
                controller: flick.owningScreen().controller
            }
        }
    }

    // The logo on top, the card resting at the bottom; the card scrolls up when the window is low.
    Component {
        id: narrowLayout
        Item {
            objectName: "narrowLayout"
            readonly property Item card: narrowCard

            LogoLockup {
                id: narrowLogo
                objectName: "narrowLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                size: 40
            }

            AuthFlickable {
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
                    form: flick.owningScreen().form
                    controller: flick.owningScreen().controller
                }
            }
        }
    }
}
