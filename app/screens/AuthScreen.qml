import QtQuick
import QtQuick.Controls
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
        overlay: "signIn"
    }

    Loader {
        id: layoutLoader
        anchors.fill: parent
        sourceComponent: authForm.layout === "wide" ? wideLayout
                       : authForm.layout === "medium" ? mediumLayout : narrowLayout
    }

    LogoLockup {
        objectName: "cornerLogo"
        visible: authForm.layout !== "narrow"
        x: 32
        y: 32
        size: 46
    }

    // Two columns: the tagline and the card, sharing the row 6 to 5 after a gap of 48.
    Component {
        id: wideLayout
        Flickable {
            id: flick
            objectName: "wideLayout"
            contentWidth: width
            contentHeight: Math.max(height, row.height + 80)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Row {
                id: row
                readonly property real share: (width - spacing) / 11
                x: (flick.width - width) / 2
                y: (flick.contentHeight - height) / 2
                width: Math.min(flick.width - 80, 1160)
                spacing: 48

                TaglineColumn {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.share * 6
                }
                AuthCard {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.share * 5
                    borderRadius: 28
                    form: authForm
                    controller: screen.controller
                }
            }
        }
    }

    // The card alone, centred, at most 480 wide.
    Component {
        id: mediumLayout
        Flickable {
            id: flick
            objectName: "mediumLayout"
            contentWidth: width
            contentHeight: Math.max(height, card.height + 48)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            AuthCard {
                id: card
                x: (flick.width - width) / 2
                y: (flick.contentHeight - height) / 2
                width: Math.min(flick.width - 48, 480)
                borderRadius: 28
                form: authForm
                controller: screen.controller
            }
        }
    }

    // The logo on top, the card resting at the bottom; the card scrolls up when the window is low.
    Component {
        id: narrowLayout
        Item {
            objectName: "narrowLayout"

            LogoLockup {
                id: narrowLogo
                objectName: "narrowLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                size: 40
            }

            Flickable {
                id: flick
                x: 0
                y: narrowLogo.y + narrowLogo.height
                width: parent.width
                height: parent.height - y
                contentWidth: width
                // At least as tall as the area less 16, plus a margin of 16 on both ends.
                contentHeight: Math.max(height - 16, card.height) + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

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
                    id: card
                    x: 16
                    y: flick.contentHeight - 16 - height
                    width: flick.width - 32
                    borderRadius: 24
                    form: authForm
                    controller: screen.controller
                }
            }
        }
    }
}
