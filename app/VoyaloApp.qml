import QtQuick
import Voyalo

// The root view: the one session state, the loading view, and the shell that shows the home the
// state chooses. The first frame draws only this file, which imports no controls: the shell, with
// the controls' style and the home, is made after that frame.
Item {
    id: root

    property alias appState: appState

    VoyaloAppState {
        id: appState
    }

    // The shell and the stored session come once the first frame holds the loading view.
    Component.onCompleted: if (root.Window.window) appState.startBehindFirstFrame(root.Window.window)
    Window.onWindowChanged: if (root.Window.window) appState.startBehindFirstFrame(root.Window.window)

    Binding {
        target: AppWindow
        property: "appState"
        value: appState
    }

    // Shown until the stored session has been read.
    Rectangle {
        anchors.fill: parent
        visible: appState.home === VoyaloAppState.Loading
        color: AppTheme.inverseSurface
        LoadingSpinner {
            anchors.centerIn: parent
            // The light teal reads on the dark background; the theme's primary is for light ones.
            color: AppTheme.inversePrimary
            Accessible.name: qsTrId("loading")
        }
    }

    Loader {
        id: shell
        anchors.fill: parent
        focus: true
        active: appState.started
        Component.onCompleted: setSource(Qt.resolvedUrl("AppShell.qml"), { appState: appState })
    }
}
