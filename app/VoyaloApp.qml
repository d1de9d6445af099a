import QtQuick
import Voyalo

// The root view: the one session state, the loading view, and the shell that shows the home the
// state chooses on every change.
Item {
    id: root

    property alias appState: appState

    VoyaloAppState {
        id: appState
    }

    // The stored session is restored after the first frame, which shows the loading view.
    Component.onCompleted: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)
    Window.onWindowChanged: if (root.Window.window) appState.startAfterFirstFrame(root.Window.window)

    Binding {
        target: AppWindow
        property: "appState"
        value: appState
    }

    // The loading view, made of Qt Quick items only: loading the controls and their style took
    // longer than all the rest of the first frame, and the first frame is this view. It stays
    // until the shell is loaded and a home is chosen.
    Rectangle {
        objectName: "appLoadingView"
        anchors.fill: parent
        visible: shell.status !== Loader.Ready || appState.home === VoyaloAppState.Loading
        color: AppTheme.inverseSurface
        LoadingSpinner {
            anchors.centerIn: parent
            running: parent.visible
            // The light teal reads on the dark background; the theme's primary is for light ones.
            color: AppTheme.inversePrimary
            Accessible.name: qsTrId("loading")
        }
    }

    // The rest, with the controls and their style, is loaded once the first frame is drawn, on the
    // type loader's thread, and built between frames while the loading view shows.
    Loader {
        id: shell
        anchors.fill: parent
        focus: true
        asynchronous: true
        onLoaded: (item as AppShell).start()
    }
    Connections {
        target: appState
        function onFirstFrameShownChanged() {
            shell.setSource(Qt.resolvedUrl("AppShell.qml"), { appState: appState })
        }
    }
}
