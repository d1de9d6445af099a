pragma ComponentBehavior: Bound
import QtQuick
import Voyalo

// The section navigation on the bar surface, in either of the shell's two forms. As a rail (from
// 700 wide) the entries stand in a column at the side: icons only (compact), or each label beside
// its icon (extended). As a bar (below 700) the four sections stand side by side at the bottom, each
// an icon over its label. Reports a chosen section; the shell decides what follows.
GlassPanel {
    id: navigation

    enum Form { Rail, Bar }
    property int form: SectionNavigation.Rail
    readonly property bool isRail: form === SectionNavigation.Rail

    // The shell's sections (DashboardState.sections): labelKey, icon, page.
    property var sections: []
    property int selectedIndex: 0
    // Rail only: the labels beside the icons.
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
    width: isRail ? (extended ? 256 : 80) : implicitWidth
    height: isRail ? implicitHeight : 80

    // A column of entries for the rail, a row for the bar.
    Grid {
        id: entries
        y: navigation.isRail ? 12 : 0
        width: parent.width
        height: navigation.isRail ? implicitHeight : parent.height
        columns: navigation.isRail ? 1 : Math.max(1, navigation.sections.length)
        rowSpacing: 4
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTrId("sectionsName")

        Repeater {
            id: tabs
            model: navigation.sections

            NavTab {
                required property var modelData
                required property int index

                objectName: (navigation.isRail ? "railEntry" : "bottomEntry") + index
                width: navigation.isRail ? entries.width : entries.width / Math.max(1, navigation.sections.length)
                height: navigation.isRail ? (navigation.extended ? 48 : 56) : entries.height
                extended: navigation.isRail && navigation.extended
                labelObjectName: navigation.isRail ? "railLabel" + index : ""
                form: navigation.isRail ? NavTab.RailEntry : NavTab.BarEntry
                text: qsTrId(modelData.labelKey)
                iconSymbol: modelData.icon
                current: index === navigation.selectedIndex

                onActivated: navigation.selected(index)
                onNeighbourWanted: step => navigation.focusNeighbour(index, step)
                onActiveFocusChanged: if (activeFocus) navigation.focusedIndex = index
            }
        }
    }
}
