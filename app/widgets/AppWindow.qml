pragma Singleton
import QtQuick
import Voyalo

// What every page of the window reaches without being handed it: the window's message queue, the
// page stack over the home and the session state. The engine drives one
// window, so one instance per engine is one per window. Nothing here depends on a screen: a message
// outlives the screen that showed it, also across sign-out.
QtObject {
    id: appWindow

    readonly property MessageQueue messages: MessageQueue {}

    // The PageStack, set by the root view; null while no root view is shown (a page shown alone in a
    // test). Typed as Item: naming PageStack here would make the two files depend on each other.
    property Item pages: null

    // The root view's session state, set by the root view for the homes it loads.
    property VoyaloAppState appState: null
}
