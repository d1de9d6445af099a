import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalo

// One load as a page shows it: the progress indicator while it runs, then the session-expired
// card, the error card or the empty card, or the page's content once it is ready. The view takes
// the place the page gives it; the cards and the indicator sit at its top, centred across.
Item {
    id: view

    required property LoadState load
    // The session that "Sign in again" ends.
    property SessionController controller: null
    // Space above and below the progress indicator.
    property real spacing: 32

    // The error card's message: the page binds it to its own text built on load.errorText.
    property string failedMessage: load ? load.errorText : ""

    // The empty card's texts; or `empty`, which replaces that card with a view of the page's own.
    property string emptyIcon
    property string emptyTitle
    property string emptyMessage
    property url empty

    // What the page shows once the load is ready.
    property url content

    // `content` and `empty` are files of the page's own, made with these properties (their
    // required ones among them): a view gets the page this way rather than looking for it.
    property var viewProperties: ({})

    // What is shown now: the cards and the indicator are always there, shown one at a time, so
    // that no inline component reaches back into this file; the page's views come by Loader.
    readonly property int current: load ? load.state : LoadState.Loading
    readonly property Item shown: {
        switch (current) {
        case LoadState.SessionExpired:
            return sessionExpiredCard
        case LoadState.Failed:
            return errorCard
        case LoadState.Empty:
            return String(empty) !== "" ? pageView : emptyCard
        case LoadState.Ready:
            return pageView
        default:
            return loadingView
        }
    }

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight

    Item {
        id: loadingView
        objectName: "loadingView"
        visible: view.shown === loadingView
        anchors.fill: parent
        implicitWidth: indicator.implicitWidth
        implicitHeight: indicator.implicitHeight + 2 * view.spacing
        BusyIndicator {
            id: indicator
            anchors.horizontalCenter: parent.horizontalCenter
            y: view.spacing
            running: loadingView.visible
            // The light teal reads on the dark backgrounds of the pages.
            Material.accent: AppTheme.inversePrimary
            Accessible.name: qsTrId("loading")
        }
    }

    SessionExpiredCard {
        id: sessionExpiredCard
        objectName: "sessionExpiredCard"
        visible: view.shown === sessionExpiredCard
        anchors.fill: parent
        controller: view.controller
    }

    ErrorStateCard {
        id: errorCard
        objectName: "errorStateCard"
        visible: view.shown === errorCard
        anchors.fill: parent
        message: view.failedMessage
    }

    EmptyStateCard {
        id: emptyCard
        objectName: "emptyStateCard"
        visible: view.shown === emptyCard
        anchors.fill: parent
        icon: view.emptyIcon
        title: view.emptyTitle
        message: view.emptyMessage
    }

    // The page's own views: its content once ready, or its view of an empty result.
    ViewLoader {
        id: pageView
        visible: view.shown === pageView
        anchors.fill: parent
        file: view.current === LoadState.Ready ? view.content
            : view.current === LoadState.Empty ? view.empty : ""
        viewProperties: view.viewProperties
    }
}
