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

    // The sections as the bars show them: the label key, the page and the icon's symbol.
    readonly property var navSections: Array.from(dashboard.sections, section => ({
                labelKey: section.labelKey,
                page: section.page,
                icon: sectionIcon(section.page)
            }))

    function sectionIcon(page) {
        switch (page) {
        case DashboardState.Destinations:
            return Icons.globe
        case DashboardState.Recommendations:
            return Icons.star
        case DashboardState.Itineraries:
            return Icons.map
        default:
            return Icons.person
        }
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
    }

    TitleBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTrId(dashboard.selectedLabelKey)
    }

    NavRail {
        id: rail
        objectName: "navRail"
        visible: dashboard.hasRail
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        sections: screen.navSections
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
        sourceComponent: {
            switch (dashboard.selectedPage) {
            case DashboardState.Recommendations:
                return recommendationsPage
            case DashboardState.Itineraries:
                return itinerariesPage
            case DashboardState.Profile:
                return profilePage
            default:
                return destinationsPage
            }
        }
    }

    BottomNav {
        id: bottomNav
        objectName: "bottomNav"
        visible: !dashboard.hasRail
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sections: screen.navSections
        selectedIndex: dashboard.selectedIndex
        onSelected: index => dashboard.select(index)
    }

    // The sections' pages. Each keeps its objectName when its real page replaces it: the tests
    // tell the pages apart, and a recreated page from a kept one, by it.
    // A Component does not see the ids of this file: a page finds the shell among its ancestors,
    // which the loader has set before any binding runs.
    Component {
        id: destinationsPage
        DestinationsPage {
            function owningShell(): DashboardScreen {
                for (let up = parent; up; up = up.parent) {
                    const found = up as DashboardScreen
                    if (found)
                        return found
                }
                return null
            }
            objectName: "destinationsPage"
            controller: owningShell().controller
        }
    }
    Component {
        id: recommendationsPage
        RecommendationsPage {
            function owningShell(): DashboardScreen {
                for (let up = parent; up; up = up.parent) {
                    const found = up as DashboardScreen
                    if (found)
                        return found
                }
                return null
            }
            objectName: "recommendationsPage"
            controller: owningShell().controller
        }
    }
    Component {
        id: itinerariesPage
        ItinerariesPage {
            // A component does not see this file's ids: the shell is among the page's ancestors.
            controller: {
                for (let item = parent; item; item = item.parent) {
                    const found = item as DashboardScreen
                    if (found)
                        return found.controller
                }
                return null
            }
        }
    }
    Component {
        id: profilePage
        ProfilePage {
            // A Component does not see the ids of this file: the page finds its shell among its
            // ancestors, which the loader has set before any binding runs.
            function owningShell(): DashboardScreen {
                for (let up = parent; up; up = up.parent) {
                    const found = up as DashboardScreen
                    if (found)
                        return found
                }
                return null
            }
            objectName: "profilePage"
            controller: owningShell().controller
            fillWidth: owningShell().dashboard.hasRail
        }
    }
}
