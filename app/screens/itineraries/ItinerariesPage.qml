pragma ComponentBehavior: Bound
import QtQuick
import Voyalo

// The planning desk: the planning form on top, the traveller's saved itineraries below. Nothing
// shows but one card while the destinations fail to load: the form needs them.
Item {
    id: page
    objectName: "itinerariesPage"

    required property SessionController controller
    readonly property ItinerariesPageState planState: pageState

    ItinerariesPageState {
        id: pageState
        controller: page.controller
        messages: AppWindow.messages
    }

    readonly property bool destinationsShown: pageState.destinationsLoad.state === LoadState.Ready
                                              || pageState.destinationsLoad.state === LoadState.Empty
    readonly property bool listShown: pageState.itinerariesLoad.state === LoadState.Ready

    // Opens the timeline of the card in this row over the shell.
    function openItinerary(row) {
        const detail = pageState.detailFor(row)
        const pages = AppWindow.pages as PageStack
        if (detail && pages)
            pages.push(detailPage, { detail: detail })
    }

    Component {
        id: detailPage
        ItineraryDetailPage {}
    }

    PageFlickable {
        id: scroller
        objectName: "itinerariesScroller"
        Accessible.name: qsTrId("itinerariesTitle")
        anchors.fill: parent
        contentHeight: column.height

        Column {
            id: column
            x: 16
            width: scroller.width - 32
            topPadding: 16
            bottomPadding: 16

            // One notice for the page.
            OfflineBanner {
                id: offlineBanner
                width: parent.width
                load: pageState.offlineLoad
                onRetry: pageState.reload()
            }
            Item { width: 1; height: 16; visible: offlineBanner.visible }

            LoadView {
                objectName: "destinationsLoadView"
                visible: !page.destinationsShown
                width: parent.width
                height: visible ? implicitHeight : 0
                load: pageState.destinationsLoad
                controller: page.controller
                spacing: 60
                failedMessage: pageState.destinationsErrorMessage
            }

            Column {
                visible: page.destinationsShown
                width: parent.width

                PlanningForm {
                    width: parent.width
                    plan: pageState
                }
                Item { width: 1; height: 20 }
                Text {
                    objectName: "itinerariesHeading"
                    text: qsTrId("itinerariesTitle")
                    color: "white"
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    width: parent.width
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 12 }

                LoadView {
                    objectName: "itinerariesLoadView"
                    visible: !page.listShown
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    load: pageState.itinerariesLoad
                    controller: page.controller
                    spacing: 40
                    failedMessage: pageState.itinerariesErrorMessage
                    emptyIcon: Icons.map
                    emptyTitle: qsTrId("itinerariesEmptyTitle")
                    emptyMessage: qsTrId("itinerariesEmptyMessage")
                }

                Column {
                    objectName: "itineraryCards"
                    visible: page.listShown
                    width: parent.width
                    spacing: 12

                    Repeater {
                        model: pageState.itineraries
                        ItineraryCard {
                            width: parent ? parent.width : 0
                            onOpened: page.openItinerary(index)
                        }
                    }
                }
            }
        }
    }
}
