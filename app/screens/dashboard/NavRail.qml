import QtQuick
import Voyalo

// The side navigation from 700 wide, on the bar surface: icons only (compact), or each label
// beside its icon (extended). Reports a chosen section; the shell decides what follows.
GlassPanel {
    id: rail

    // The shell's section list: labelKey, icon, page.
    property var sections: []
    property int selectedIndex: 0
    property bool extended: false

    signal selected(int index)

    // The entry that last had the keyboard focus.
    property int focusedIndex: selectedIndex

    // Gives the keyboard focus to an entry.
    function focusEntry(index) {
        const entry = tabs.itemAt(index)
        if (entry)
            entry.forceActiveFocus(Qt.OtherFocusReason)
    }
    function focusCurrent() {
        focusEntry(selectedIndex)
    }
    // Moves the focus to the neighbouring entry, round the ends; Space or Enter then selects it.
    function focusNeighbour(index, step) {
        const count = tabs.count
        const next = tabs.itemAt((index + step + count) % count)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    // Only a surface: the tab list inside is what assistive technology lists.
    Accessible.ignored: true

    look: GlassPanel.Bar
    width: extended ? 256 : 80

    Column {
        id: entries
        y: 12
        width: parent.width
        spacing: 4
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTrId("sectionsName")

        Repeater {
            id: tabs
            model: rail.sections

            NavTab {
                required property var modelData
                required property int index
                // A delegate does not see the ids of this file: it finds its NavRail among its ancestors.
                readonly property NavRail owner: {
                    for (let item = parent; item; item = item.parent) {
                        const found = item as NavRail
                        if (found)
                            return found
                    }
                    return null
                }

                objectName: "railEntry" + index
                width: parent ? parent.width : 0
                height: owner && owner.extended ? 48 : 56
                extended: owner ? owner.extended : false
                labelObjectName: "railLabel" + index
                form: NavTab.RailEntry
                text: qsTrId(modelData.labelKey)
                iconSymbol: modelData.icon
                current: owner ? index === owner.selectedIndex : false

                onActivated: owner.selected(index)
                onNeighbourWanted: step => owner.focusNeighbour(index, step)
                onActiveFocusChanged: if (activeFocus) owner.focusedIndex = index
            }
        }
    }
}
