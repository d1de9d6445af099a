import QtQuick
import Voyalo

// The home of a signed-in traveller: one of four sections under a title bar, reached through a
// bottom bar on narrow windows and a side rail from 700 wide. The background is drawn once, behind
// everything; the bars and the pages have none of their own.
Item {
    id: screen

    required property SessionController controller
    property Item glassBackdrop: background
    readonly property alias dashboard: dashboard

    DashboardState {
        id: dashboard
        width: screen.width
        // The navigation that the focus was in may have just been hidden.
        onLayoutChanged: focusKeeper.restart()
    }

    // The navigation the layout shows.
    readonly property Item navigation: dashboard.hasRail ? rail : bottomNav

    // When the shell opens, the selected section's entry has the focus, so that a keyboard or
    // screen reader user starts in the navigation.
    Component.onCompleted: {
        initialFocus.onRail = dashboard.hasRail
        initialFocus.start()
    }
    // Timers of no interval rather than Qt.callLater, which the linter cannot check: both run
    // once control returns to the event loop, and a restart while queued still runs once.
    Timer {
        id: initialFocus
        property bool onRail
        interval: 0
        onTriggered: onRail ? rail.focusCurrent() : bottomNav.focusCurrent()
    }
    Timer {
        id: focusKeeper
        interval: 0
        onTriggered: screen.keepFocusInNavigation()
    }

    // After a change of layout, a focus that was in the navigation now hidden, or that was lost
    // with it, goes to the same entry in the navigation shown; a focus in the page stays.
    function keepFocusInNavigation() {
        const focused = Window.activeFocusItem
        const hiddenFocus = dashboard.hasRail ? bottomNav.activeFocus : rail.activeFocus
        if (!focused || focused === Window.contentItem || focused === screen || hiddenFocus || !focused.visible) {
            if (dashboard.hasRail)
                rail.focusEntry(bottomNav.focusedIndex)
            else
                bottomNav.focusEntry(rail.focusedIndex)
        }
    }

    ScreenBackground {
        id: background
        objectName: "dashboardBackground"
        anchors.fill: parent
        overlay: ScreenBackground.Flat
        // The window shows the home over its black.
        overBlack: true
    }

    TitleBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTrId(dashboard.selectedLabelKey)
    }

    SectionNavigation {
        id: rail
        objectName: "navRail"
        form: SectionNavigation.Rail
        visible: dashboard.hasRail
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        sections: dashboard.sections
        selectedIndex: dashboard.selectedIndex
        extended: dashboard.railExtended
        onSelected: index => dashboard.select(index)
    }

    Rectangle {
        id: divider
        objectName: "railDivider"
        visible: dashboard.hasRail
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: rail.right
        width: 1
        color: Qt.rgba(1, 1, 1, 0.24)
    }

    // The one place of the selected page in both layouts: a change of layout only moves its edges,
    // so the page and what the traveller has entered survive a resize. A change of section swaps
    // the component, which discards the old page and makes a fresh one.
    Loader {
        id: page
        objectName: "sectionPage"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: dashboard.hasRail ? rail.width + divider.width : 0
        anchors.bottomMargin: dashboard.hasRail ? 0 : bottomNav.height

        readonly property int section: dashboard.selectedIndex
        // Every page is made with the session it requires, here in one place.
        function showSection() {
            const properties = {controller: screen.controller, objectName: dashboard.selectedObjectName}
            if (dashboard.selectedPage === DashboardState.Profile)
                properties.fillWidth = Qt.binding(() => dashboard.hasRail)
            setSource(Qt.resolvedUrl(dashboard.selectedSource), properties)
        }
        onSectionChanged: showSection()
        Component.onCompleted: showSection()
    }

    SectionNavigation {
        id: bottomNav
        objectName: "bottomNav"
        form: SectionNavigation.Bar
        visible: !dashboard.hasRail
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sections: dashboard.sections
        selectedIndex: dashboard.selectedIndex
        onSelected: index => dashboard.select(index)
    }
}
