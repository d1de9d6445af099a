import QtQuick
import QtQuick.Templates as T
import Voyalo

// The Destinations section: a heading, the frosted search bar and the result grid, all in one
// column that scrolls as a whole. A card opens the destination's detail page over the shell; this
// page stays alive below it, search text, results and scroll position included.
Item {
    id: page

    required property SessionController controller
    readonly property alias pageState: pageState
    readonly property alias scroller: scroller

    DestinationsPageState {
        id: pageState
        controller: page.controller
        availableWidth: page.width
    }

    // Opens the destination in row `row`, whose picture carries `tag`, of the results.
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

    // The layout that the grid lies in: where the grid is moves only when this does.
    readonly property size layoutSize: Qt.size(content.width, content.height)

    PageFlickable {
        id: scroller
        objectName: "destinationsScroll"
        anchors.fill: parent
        contentHeight: content.height + 32

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32

            Text {
                objectName: "destinationsTitle"
                width: parent.width
                text: qsTrId("destinationsTitle")
                color: "white"
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: qsTrId("destinationsSubtitle")
                color: Qt.rgba(1, 1, 1, 0.70)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 14 }

            GlassPanel {
                id: searchBar
                objectName: "searchBar"
                width: parent.width
                borderRadius: 18
                // A screen reader announces the group by what it is for.
                Accessible.name: qsTrId("destinationsSearchHint")
                leftPadding: 16
                topPadding: 8
                rightPadding: 8
                bottomPadding: 8

                Item {
                    implicitHeight: Math.max(searchField.implicitHeight, searchButton.implicitHeight)
                    width: searchBar.availableWidth

                    Icon {
                        id: magnifier
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.search
                        color: Qt.rgba(1, 1, 1, 0.70)
                    }
                    T.TextField {
                        id: searchField
                        objectName: "searchField"
                        anchors.left: magnifier.right
                        anchors.leftMargin: 10
                        anchors.right: searchButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        implicitHeight: 40
                        verticalAlignment: TextInput.AlignVCenter
                        text: pageState.query
                        onTextEdited: pageState.query = text
                        onAccepted: pageState.search()
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.30)
                        selectedTextColor: "white"
                        placeholderText: qsTrId("destinationsSearchHint")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.60)
                        font.pixelSize: 15
                        Accessible.name: placeholderText
                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            visible: searchField.text === "" && !searchField.preeditText
                            text: searchField.placeholderText
                            color: searchField.placeholderTextColor
                            font: searchField.font
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                    }
                    FilledButton {
                        id: searchButton
                        objectName: "searchButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("searchButton")
                        onClicked: pageState.search()
                    }
                }
            }
            Item { width: 1; height: 16 }

            OfflineBanner {
                id: offlineBanner
                width: parent.width
                load: pageState.load
                onRetry: pageState.reload()
            }
            Item { width: 1; height: 16; visible: offlineBanner.visible }

            LoadView {
                id: results
                objectName: "destinationResults"
                width: parent.width
                height: implicitHeight
                load: pageState.load
                controller: page.controller
                spacing: 40
                failedMessage: pageState.errorMessage
                empty: Qt.resolvedUrl("NoDestinationsView.qml")
                content: Qt.resolvedUrl("DestinationGrid.qml")
                viewProperties: ({page: page})
            }
        }
    }
}
