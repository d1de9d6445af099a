pragma Singleton
import QtQuick

// The items tagged for the shared transition, by tag, in every page of the window (one engine, one
// window). HeroTag items enter and leave by themselves; the page stack looks pairs up here.
QtObject {
    // Tag -> the HeroTag items that carry it.
    property var itemsByTag: ({})

    function add(tag, item) {
        if (!tag)
            return
        const list = itemsByTag[tag] || []
        if (list.indexOf(item) < 0)
            list.push(item)
        itemsByTag[tag] = list
    }

    function remove(tag, item) {
        const list = itemsByTag[tag]
        if (!list)
            return
        const at = list.indexOf(item)
        if (at >= 0)
            list.splice(at, 1)
        if (list.length === 0)
            delete itemsByTag[tag]
    }

    // The items carrying `tag`.
    function items(tag) {
        return (itemsByTag[tag] || []).slice()
    }

    function tags() {
        return Object.keys(itemsByTag)
    }
}
