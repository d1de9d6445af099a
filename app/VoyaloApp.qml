import QtQuick
import QtQuick.Controls
import Voyalo

// The root view: the one session state, and the home it chooses on every change.
Item {
    id: root

    property alias appState: appState

    VoyaloAppState {
        id: appState
    }

    // The stored session is restored after the first frame, which shows the loading view.
    Component.onCompleted: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)
    Window.onWindowChanged: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)

    Loader {
        id: home
        anchors.fill: parent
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

    Component {
        id: loadingView
        Rectangle {
            color: "black"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                Accessible.name: qsTrId("loading")
            }
        }
    }

    Component {
        id: restoreFailedView
        Rectangle {
            color: "black"
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 16
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: "white"
                    text: qsTrId("restoreFailedMessage").arg(appState.restoreError)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("retryButton")
                    Accessible.name: text
                    onClicked: appState.retryRestore()
                }
            }
        }
    }

    Component {
        id: authScreen
        AuthScreen {
            controller: appState.controller
        }
    }

    Component {
        id: dashboardScreen
        DashboardScreen {
            controller: appState.controller
        }
    }
}
