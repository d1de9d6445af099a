import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalo

// The root view's content once the controls are loaded: the home that the session state chooses,
// the pages pushed over it and the message bar above them.
FocusScope {
    id: shell
    // Sized from its creation on: the Loader that builds it in the background parents it first, and
    // would size it only once it is complete, after the home in it was built at no size at all.
    anchors.fill: parent
    focus: true

    required property VoyaloAppState appState

    // Set by the root view once this shell is complete. A home begun while the shell is still being
    // built in the background would be built piecemeal between frames as well, and shown so.
    property bool started: false
    function start() {
        started = true
        home.layOut()
    }

    // Set once here, so that every control of every home follows it.
    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    // Pages pushed over the home, such as a destination's details; the home stays below them.
    PageStack {
        id: pages
        anchors.fill: parent
        focus: true
        home: Loader {
            id: home
            // The two screens are loaded by address when first shown, not named as components of
            // this file: a component here brings in its screen's whole tree of types with this
            // file, and the sign-in screen would bring in every page.
            readonly property int shown: shell.appState.home
            // The home now loaded: the shell may be built after the home was chosen, and then both
            // the first value of `shown` and the completion ask for the same home.
            property int loaded: -1
            // The page stack sizes this loader once both are complete: a home built before that
            // would be built at no size, then laid out again with its pictures asked for anew.
            property bool laidOut: false
            function layOut() {
                if (laidOut || !shell.started || width <= 0 || height <= 0)
                    return
                laidOut = true
                showHome()
            }
            onWidthChanged: layOut()
            onHeightChanged: layOut()
            Component.onCompleted: layOut()
            onShownChanged: if (laidOut) showHome()
            onLoaded: {
                if (shown === VoyaloAppState.SignIn || shown === VoyaloAppState.Dashboard)
                    shell.appState.homeBuilt()
            }
            function showHome() {
                if (shown === loaded)
                    return
                loaded = shown
                switch (shown) {
                case VoyaloAppState.SignIn:
                    setSource(Qt.resolvedUrl("screens/AuthScreen.qml"), { controller: shell.appState.controller })
                    break
                case VoyaloAppState.Dashboard:
                    setSource(Qt.resolvedUrl("screens/DashboardScreen.qml"), { controller: shell.appState.controller })
                    break
                case VoyaloAppState.RestoreFailed:
                    sourceComponent = restoreFailedView
                    break
                default:
                    // The root view's loading view shows through.
                    sourceComponent = nothing
                }
            }
        }
    }

    // A new home (sign-in, sign-out) closes the pages that were pushed over the old one.
    Connections {
        target: shell.appState
        function onHomeChanged() {
            pages.popToHome()
        }
    }

    Binding {
        target: AppWindow
        property: "pages"
        value: pages
    }

    // Above the pages: a message stays while pages come and go, and across a change of home.
    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        queue: AppWindow.messages
    }

    Component {
        id: nothing
        Item {}
    }

    // The homes reach the session state through AppWindow: a Component does not see this file's ids.
    Component {
        id: restoreFailedView
        Rectangle {
            id: restoreFailed
            color: AppTheme.inverseSurface
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "white"
                    text: qsTrId("restoreFailedMessage").arg(AppWindow.appState.restoreError)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("retryButton")
                    Accessible.name: text
                    onClicked: AppWindow.appState.retryRestore()
                }
            }
        }
    }
}
