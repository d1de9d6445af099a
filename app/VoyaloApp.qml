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

    // The views that come before a home: the dark of a darkened background picture, tinted teal.
    readonly property color waitingColor: AppTheme.inverseSurface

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
            sourceComponent: {
                switch (appState.home) {
                case VoyaloAppState.SignIn:
                    return authScreen
                case VoyaloAppState.Dashboard:
                    return dashboardScreen
                case VoyaloAppState.RestoreFailed:
                    return restoreFailedView
                default:
                    return loadingView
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

    // Above the pages: a message stays while pages come and go, and across a change of home.
    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        queue: AppWindow.messages
    }

    // A Component does not see the ids of this file: each home finds the root view among its
    // ancestors, which the loader has set before any binding runs.
    Component {
        id: loadingView
        Rectangle {
            function owningApp(): VoyaloApp {
                for (let up = parent; up; up = up.parent) {
                    const found = up as VoyaloApp
                    if (found)
                        return found
                }
                return null
            }
            color: owningApp().waitingColor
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
            function owningApp(): VoyaloApp {
                for (let up = parent; up; up = up.parent) {
                    const found = up as VoyaloApp
                    if (found)
                        return found
                }
                return null
            }
            color: owningApp().waitingColor
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "white"
                    text: qsTrId("restoreFailedMessage").arg(restoreFailed.owningApp().appState.restoreError)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("retryButton")
                    Accessible.name: text
                    onClicked: restoreFailed.owningApp().appState.retryRestore()
                }
            }
        }
    }

    Component {
        id: authScreen
        AuthScreen {
            function owningApp(): VoyaloApp {
                for (let up = parent; up; up = up.parent) {
                    const found = up as VoyaloApp
                    if (found)
                        return found
                }
                return null
            }
            controller: owningApp().appState.controller
        }
    }

    Component {
        id: dashboardScreen
        DashboardScreen {
            function owningApp(): VoyaloApp {
                for (let up = parent; up; up = up.parent) {
                    const found = up as VoyaloApp
                    if (found)
                        return found
                }
                return null
            }
            controller: owningApp().appState.controller
        }
    }
}
