import QtQuick
import Voyalo

// The root view: the one session state, the loading view, and the shell that shows the home the
// state chooses. The first frame shows only this file, which imports no controls: the shell, with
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

    // Until the home is shown, the window itself is the loading view: its colour, with nothing drawn
    // over it, makes a first frame that costs no more than an empty window's. The homes are drawn
    // over black.
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "color"
        value: appState.home === VoyaloAppState.Loading ? AppTheme.inverseSurface : "black"
    }

    // The indicator comes only if the stored session takes a while to be read.
    DelayedIndicator {
        id: loadingIndicator
        waiting: appState.started && appState.home === VoyaloAppState.Loading
    }
    LoadingSpinner {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: loadingIndicator.shown
        // The light teal reads on the dark background; the theme's primary is for light ones.
        color: AppTheme.inversePrimary
        Accessible.name: qsTrId("loading")
    }

    // The renderer's first draw, in a frame of its own while the shell is built: a speck in the
    // window's colour.
    Rectangle {
        width: 2
        height: 2
        color: AppTheme.inverseSurface
        visible: appState.warmingRenderer
    }

    Loader {
        id: shell
        anchors.fill: parent
        focus: true
        active: appState.started
        Component.onCompleted: setSource(Qt.resolvedUrl("AppShell.qml"), { appState: appState })
    }
}
