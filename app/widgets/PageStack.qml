import QtQuick
import QtQuick.Controls
import Voyalo

// The window's pages: the home at the bottom, full-window pages pushed over it with the style's
// page transition. A covered page stays alive, with its state, its lists and their scroll
// positions, until it shows again. Back: a page's back button (pop()), Escape, the platform's Back
// key sequence (Alt+Left) and the mouse's back button.
FocusScope {
    id: pages

    // The page at the bottom, which is never popped.
    property Item home
    readonly property alias depth: view.depth
    readonly property alias currentItem: view.currentItem
    readonly property alias busy: view.busy
    // How long a shared picture flies.
    property int flightDuration: 300

    // A shared picture has arrived; `rect` is where its copy ended, in this item's coordinates.
    signal flightLanded(string tag, rect rect)

    // Pushes a page made from `component` with `properties` over the current one and gives it the
    // focus. Returns the page.
    function push(component, properties) {
        const below = view.currentItem
        const focused = pages.Window.activeFocusItem
        const page = view.push(component, properties || {})
        if (!page)
            return null
        returnFocus.push(focused)
        fly(below, page)
        page.forceActiveFocus()
        return page
    }

    // Closes the top page and gives the focus back to where it was when that page was pushed.
    function pop() {
        if (view.depth <= 1)
            return false
        const leaving = view.currentItem
        const below = view.get(view.depth - 2)
        fly(leaving, below)
        view.pop()
        const focused = returnFocus.pop()
        if (focused && isInside(focused, below))
            focused.forceActiveFocus()
        else
            below.forceActiveFocus()
        return true
    }

    // Back to the home at once, without a transition (the home itself has changed).
    function popToHome() {
        if (view.depth > 1)
            view.pop(null, StackView.Immediate)
        returnFocus = []
        for (let i = flights.children.length - 1; i >= 0; --i)
            flights.children[i].land()
    }

    property var returnFocus: []

    function isInside(item, page) {
        return ItemTree.contains(page, item)
    }

    // Where `item` is in this item's coordinates once `page` rests in the stack, whatever its
    // transition is doing now.
    function restingRect(item, page) {
        const r = item.mapToItem(page, 0, 0, item.width, item.height)
        return Qt.rect(r.x, r.y, r.width, r.height)
    }

    // One flying copy for every tag that both pages carry.
    function fly(from, to) {
        if (!from || !to)
            return
        const tags = HeroTags.tags()
        for (const tag of tags) {
            const items = HeroTags.items(tag)
            const start = items.find(item => isInside(item, from))
            const end = items.find(item => isInside(item, to))
            if (!start || !end || start.source.toString() === "")
                continue
            // The larger of the two decoded pictures stays sharp as the copy grows, and is one
            // that a page already holds.
            const larger = end.sourceSize.width * end.sourceSize.height > start.sourceSize.width * start.sourceSize.height
                         && end.source.toString() === start.source.toString() ? end : start
            const properties = {
                stack: pages,
                tag: tag,
                source: start.source,
                startItem: start,
                endItem: end,
                endPage: to,
                startRect: restingRect(start, from)
            }
            if (larger.sourceSize.width > 0 && larger.sourceSize.height > 0)
                properties.sourceSize = larger.sourceSize
            flight.createObject(flights, properties)
        }
    }

    StackView {
        id: view
        anchors.fill: parent
        focus: true
        initialItem: pages.home
    }

    Keys.onPressed: event => {
        if (view.depth > 1 && (event.key === Qt.Key_Escape || event.key === Qt.Key_Back
                               || event.matches(StandardKey.Back))) {
            event.accepted = true
            pages.pop()
        }
    }

    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: pages.pop()
    }

    // Above the pages, so that a picture flies over both.
    Item {
        id: flights
        anchors.fill: parent
    }

    Component {
        id: flight
        Image {
            id: copy

            // The stack it flies over, handed over on creation: qmllint does not follow this
            // file's ids into a Component.
            property PageStack stack
            property string tag
            property HeroTag startItem
            property HeroTag endItem
            property Item endPage
            property rect startRect
            property real progress: 0
            property bool landed: false

            fillMode: Image.PreserveAspectCrop
            clip: true
            x: startRect.x
            y: startRect.y
            width: startRect.width
            height: startRect.height

            // The end is read on every step: the arriving page may still be laying itself out.
            onProgressChanged: {
                if (!endItem || !endPage)
                    return
                const end = stack.restingRect(endItem, endPage)
                x = startRect.x + (end.x - startRect.x) * progress
                y = startRect.y + (end.y - startRect.y) * progress
                width = startRect.width + (end.width - startRect.width) * progress
                height = startRect.height + (end.height - startRect.height) * progress
            }

            function land() {
                if (landed)
                    return
                landed = true
                animation.stop()
                if (startItem)
                    startItem.flying -= 1
                if (endItem)
                    endItem.flying -= 1
                stack.flightLanded(tag, Qt.rect(x, y, width, height))
                destroy()
            }

            Component.onCompleted: {
                startItem.flying += 1
                endItem.flying += 1
                animation.start()
            }

            NumberAnimation {
                id: animation
                target: copy
                property: "progress"
                from: 0
                to: 1
                duration: copy.stack.flightDuration
                easing.type: Easing.InOutCubic
                onFinished: copy.land()
            }
        }
    }
}
