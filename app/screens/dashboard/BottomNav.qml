pragma ComponentBehavior: Bound
import QtQuick
import Voyalo

// The navigation below 700 wide, on the bar surface: the four sections side by side, each an icon
// over its label. Reports a chosen section; the shell decides what follows.
GlassPanel {
    id: bar

    // The shell's section list: labelKey, icon, page.
    property var sections: []
    property int selectedIndex: 0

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
    height: 80

    Row {
        id: entries
        anchors.fill: parent
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTrId("sectionsName")

        Repeater {
            id: tabs
            model: bar.sections

            NavTab {
                required property var modelData
                required property int index

                objectName: "bottomEntry" + index
                width: parent ? parent.width / Math.max(1, bar.sections.length) : 0
                height: parent ? parent.height : 0
                form: NavTab.BarEntry
                text: qsTrId(modelData.labelKey)
                iconSymbol: modelData.icon
                current: index === bar.selectedIndex

                onActivated: bar.selected(index)
                onNeighbourWanted: step => bar.focusNeighbour(index, step)
                onActiveFocusChanged: if (activeFocus) bar.focusedIndex = index
            }
        }
    }
}
