import QtQuick
import Voyalo

// The Recommendations section: the badge header and the traveller's recommended destinations, one
// card under the other, in one scrolling column. A card opens the destination's detail page over
// the shell; this page stays alive below it.
Item {
    id: page

    required property SessionController controller
    readonly property alias pageState: pageState
    readonly property alias scroller: scroller

    RecommendationsPageState {
        id: pageState
        controller: page.controller
    }

    // Opens the destination in row `row`, whose picture carries `tag`, of the recommendations.
    function open(row: int, tag: string) {
        const detail = pageState.detailFor(row)
        const pages = AppWindow.pages as PageStack
        if (detail && pages)
            pages.push(detailPage, {detail: detail, heroTag: tag})
    }

    Component {
        id: detailPage
        DestinationDetailPage {}
    }

    PageFlickable {
        id: scroller
        objectName: "recommendationsScroll"
        anchors.fill: parent
        contentHeight: content.height + 32

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32

            Item {
                width: parent.width
                implicitHeight: Math.max(badge.height, heading.implicitHeight)

                Rectangle {
                    id: badge
                    objectName: "recommendationsBadge"
                    width: 40
                    height: 40
                    radius: width / 2
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.primary }
                        GradientStop { position: 1; color: AppTheme.tertiary }
                    }
                    Icon {
                        anchors.centerIn: parent
                        symbol: Icons.sparkle
                        size: 20
                    }
                }
                Column {
                    id: heading
                    x: badge.width + 12
                    width: parent.width - x
                    Text {
                        objectName: "recommendationsTitle"
                        width: parent.width
                        text: qsTrId("recommendationsTitle")
                        color: "white"
                        font.pixelSize: 22
                        font.weight: Font.ExtraBold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Item { width: 1; height: 2 }
                    Text {
                        width: parent.width
                        text: qsTrId("recommendationsSubtitle")
                        color: Qt.rgba(1, 1, 1, 0.70)
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            Item { width: 1; height: 20 }

            OfflineBanner {
                id: offlineBanner
                width: parent.width
                load: pageState.load
                onRetry: pageState.reload()
            }
            Item { width: 1; height: 16; visible: offlineBanner.visible }

            LoadView {
                objectName: "recommendationResults"
                width: parent.width
                height: implicitHeight
                load: pageState.load
                controller: page.controller
                spacing: 40
                failedMessage: pageState.errorMessage
                emptyIcon: Icons.exploreOff
                emptyTitle: pageState.emptyTitle
                emptyMessage: pageState.emptyMessage
                content: Qt.resolvedUrl("RecommendationList.qml")
                viewProperties: ({page: page})
            }
        }
    }
}
