import QtQuick
import QtQuick.Controls
import Voyalo

// The scrolling view of a page: content as wide as the view, stopping at its ends, the page's
// scroll bar on the right while the content does not fit, a control that takes the focus scrolled
// into view, and the scrolling keys of a browser page through scrollForKey().
Flickable {
    id: flick

    // The space kept between a control scrolled into view and the view's edge.
    property real revealMargin: 16

    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: PageScrollBar {}

    // Scrolls the least that shows `item`, when it lies in this view.
    function reveal(item: Item) {
        const to = KeyScrolling.showing(flick.contentItem, item, flick.contentY, flick.height, flick.contentHeight,
                                        flick.revealMargin)
        if (!isNaN(to))
            flick.contentY = to
    }

    // Scrolls for a scrolling key (arrows, Page Up and Down, Space, Home, End); returns whether the
    // key was one. A page calls it with the keys that its controls leave.
    function scrollForKey(event: KeyEvent): bool {
        const to = KeyScrolling.scrolledTo(flick.contentY, flick.height, flick.contentHeight, event.key,
                                           event.modifiers)
        if (isNaN(to))
            return false
        flick.contentY = to
        return true
    }

    Connections {
        target: flick.Window.window
        function onActiveFocusItemChanged() {
            flick.reveal(flick.Window.activeFocusItem)
        }
    }
}
