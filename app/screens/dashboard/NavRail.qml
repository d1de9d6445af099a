pragma ComponentBehavior: Bound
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

                objectName: "railEntry" + index
                width: parent ? parent.width : 0
                height: rail.extended ? 48 : 56
                extended: rail.extended
                labelObjectName: "railLabel" + index
                form: NavTab.RailEntry
                text: qsTrId(modelData.labelKey)
                iconSymbol: modelData.icon
                current: index === rail.selectedIndex

                onActivated: rail.selected(index)
                onNeighbourWanted: step => rail.focusNeighbour(index, step)
                onActiveFocusChanged: if (activeFocus) rail.focusedIndex = index
            }
        }
    }
}
