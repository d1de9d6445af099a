import QtQuick
import QtQuick.Templates as T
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

            T.TabButton {
                id: entry

                required property var modelData
                required property int index
                readonly property bool current: index === bar.selectedIndex
                readonly property color tint: current ? "white" : Qt.rgba(1, 1, 1, 0.7)

                objectName: "bottomEntry" + index
                width: entries.width / Math.max(1, bar.sections.length)
                height: entries.height
                text: qsTrId(modelData.labelKey)
                // A tab is exclusive: pressing the selected entry keeps it checked.
                checked: current
                padding: 0

                // A tab by its type; its checked state is told explicitly, as Qt 6.4 does not.
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: checked

                // Qt's own press action does not click a Quick Controls button.
                Accessible.onPressAction: bar.selected(index)

                onClicked: bar.selected(index)
                onActiveFocusChanged: if (activeFocus) bar.focusedIndex = index
                Keys.onLeftPressed: bar.focusNeighbour(index, -1)
                Keys.onRightPressed: bar.focusNeighbour(index, 1)
                Keys.onReturnPressed: bar.selected(index)
                Keys.onEnterPressed: bar.selected(index)

                background: null
                contentItem: Item {
                    Rectangle {
                        id: indicator
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 12
                        width: 64
                        height: 32
                        radius: 16
                        color: entry.current ? Qt.rgba(1, 1, 1, 0.18)
                             : entry.pressed ? Qt.rgba(1, 1, 1, 0.12)
                             : entry.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                        border.width: entry.visualFocus ? 2 : 0
                        border.color: "white"

                        Icon {
                            anchors.centerIn: parent
                            symbol: entry.modelData.icon
                            size: 24
                            color: entry.tint
                        }
                    }

                    Text {
                        anchors.top: indicator.bottom
                        anchors.topMargin: 4
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: entry.text
                        color: entry.tint
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
