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

    // The error card's message, composed by the page from the failure's text.
    property var failedMessage: errorText => errorText

    // The empty card's texts; or `empty`, which replaces that card with a view of the page's own.
    property string emptyIcon
    property string emptyTitle
    property string emptyMessage
    property Component empty: null

    // What the page shows once the load is ready.
    property Component content: null

    // The item shown now, for the page and the tests.
    readonly property alias item: shown.item

    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    Loader {
        id: shown
        anchors.fill: parent
        sourceComponent: {
            // A load that is gone (its page state destroyed first) shows as loading.
            switch (view.load ? view.load.state : LoadState.Loading) {
            case LoadState.SessionExpired:
                return sessionExpired
            case LoadState.Failed:
                return failed
            case LoadState.Empty:
                return view.empty ?? emptyCard
            case LoadState.Ready:
                return view.content
            default:
                return loading
            }
        }
    }

    Component {
        id: loading
        Item {
            objectName: "loadingView"
            implicitWidth: indicator.implicitWidth
            implicitHeight: indicator.implicitHeight + 2 * view.spacing
            BusyIndicator {
                id: indicator
                anchors.horizontalCenter: parent.horizontalCenter
                y: view.spacing
                running: true
                // The light teal reads on the dark backgrounds of the pages.
                Material.accent: AppTheme.inversePrimary
                Accessible.name: qsTrId("loading")
            }
        }
    }

    Component {
        id: sessionExpired
        SessionExpiredCard {
            objectName: "sessionExpiredCard"
            controller: view.controller
        }
    }

    Component {
        id: failed
        ErrorStateCard {
            objectName: "errorStateCard"
            message: view.load ? view.failedMessage(view.load.errorText) : ""
        }
    }

    Component {
        id: emptyCard
        EmptyStateCard {
            objectName: "emptyStateCard"
            icon: view.emptyIcon
            title: view.emptyTitle
            message: view.emptyMessage
        }
    }
}
