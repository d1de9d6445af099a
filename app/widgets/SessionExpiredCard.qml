import QtQuick
import Voyalo

// Replaces a list whose load was refused for lack of a valid session; its button signs out.
StateCard {
    id: card
    required property SessionController controller

    spacing: 32
    iconSymbol: Icons.lockClock
    iconSize: 40
    iconOpacity: 0.54
    title: qsTrId("sessionExpiredTitle")
    titleSize: 16
    titleGap: 12
    messageGap: 6
    message: qsTrId("sessionExpiredMessage")
    messageOpacity: 0.70
    actionGap: 16
    FilledButton {
        objectName: "signInAgainButton"
        text: qsTrId("signInAgain")
        iconSymbol: Icons.login
        iconSize: 18
        // Signs out without waiting; the root view then shows the sign-in screen.
        onClicked: SessionCommands.signOut(card.controller)
    }
}
