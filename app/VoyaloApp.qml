import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalo

// The root view: the one session state, and the home it chooses on every change.
Item {
    id: root

    property alias appState: appState

    // Set once here, so that every control of every home follows it, the loading view included.
    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    VoyaloAppState {
        id: appState
    }

    // The stored session is restored after the first frame, which shows the loading view.
    Component.onCompleted: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)
    Window.onWindowChanged: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)

    // Pages pushed over the home, such as a destination's details; the home stays below them.
    PageStack {
        id: pages
        anchors.fill: parent
        focus: true
        home: Loader {
            id: home
            // The two screens are loaded by address when first shown, not named as components of
            // this file: a component here brings in its screen's whole tree of types with this
            // file, before the first frame, and the sign-in screen would bring in every page.
            readonly property int shown: appState.home
            onShownChanged: showHome()
            Component.onCompleted: showHome()
            function showHome() {
                switch (shown) {
                case VoyaloAppState.SignIn:
                    setSource(Qt.resolvedUrl("screens/AuthScreen.qml"), { controller: appState.controller })
                    break
                case VoyaloAppState.Dashboard:
                    setSource(Qt.resolvedUrl("screens/DashboardScreen.qml"), { controller: appState.controller })
                    break
                case VoyaloAppState.RestoreFailed:
                    sourceComponent = restoreFailedView
                    break
                default:
                    sourceComponent = loadingView
                }
            }
        }
    }

    // A new home (sign-in, sign-out) closes the pages that were pushed over the old one.
    Connections {
        target: appState
        function onHomeChanged() {
            pages.popToHome()
        }
    }

    Binding {
        target: AppWindow
        property: "pages"
        value: pages
    }

    Binding {
        target: AppWindow
        property: "appState"
        value: appState
    }

    // Above the pages: a message stays while pages come and go, and across a change of home.
    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        queue: AppWindow.messages
    }

    // The homes reach the session state through AppWindow: a Component does not see this file's ids.
    Component {
        id: loadingView
        Rectangle {
            color: AppTheme.inverseSurface
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                // The light teal reads on the dark background; the theme's primary is for light ones.
                Material.accent: AppTheme.inversePrimary
                Accessible.name: qsTrId("loading")
            }
        }
    }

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
