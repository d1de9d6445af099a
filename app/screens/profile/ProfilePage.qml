import QtQuick
import Voyalo

// The profile section: who is signed in with the device-local details, three figures, the
// biography, the language switch and sign-out, on four frosted panels in one scrolling column.
Item {
    id: page

    required property SessionController controller
    // The rail layouts give the section a fixed width, which the column fills; below them the
    // column is at most 640 wide.
    property bool fillWidth: false

    readonly property alias profileState: profile

    ProfilePageState {
        id: profile
        controller: page.controller
        onMessage: text => AppWindow.messages.show(text)
    }

    AvatarDialog {
        choice: profile.avatarFile
        parentWindow: page.Window.window
    }

    // A panel of this page: radius 22, margin 18, as wide as the column.
    component Panel: GlassPanel {
        width: parent ? parent.width : 0
        borderRadius: 22
        padding: 18
    }
    component Gap: Item {
        width: 1
    }

    PageFlickable {
        id: scroll
        objectName: "profileScroll"
        anchors.fill: parent
        Accessible.name: qsTrId("profileLabel")
        contentHeight: column.height + 32

        Column {
            id: column
            x: 16
            y: 16
            width: page.fillWidth ? scroll.width - 32 : Math.min(640, scroll.width - 32)
            spacing: 16

            Panel {
                objectName: "identityPanel"
                Accessible.name: profile.displayName
                Column {
                    id: identity
                    width: parent.width

                    ProfileAvatar {
                        objectName: "profileAvatar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        initials: profile.initials
                        source: profile.avatarSource
                        picking: profile.pickingAvatar
                        onPickRequested: profile.pickAvatar()
                    }
                    Gap { height: 14 }
                    Text {
                        objectName: "profileName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: profile.displayName
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Gap { height: 4; visible: profile.hasEmail }
                    Text {
                        objectName: "profileEmail"
                        visible: profile.hasEmail
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: profile.email
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Gap { height: 10 }
                    Flow {
                        id: pills
                        // Centred: one row as wide as both pills, or, when they do not fit side by
                        // side, a column as wide as the wider one.
                        readonly property real oneRow: memberPill.implicitWidth + spacing + placePill.implicitWidth
                        width: Math.min(parent.width, oneRow <= parent.width ? oneRow
                                                      : Math.max(memberPill.implicitWidth, placePill.implicitWidth))
                        x: (parent.width - width) / 2
                        spacing: 8
                        InfoPill {
                            id: memberPill
                            objectName: "memberSincePill"
                            icon: Icons.event
                            label: profile.memberSinceText
                        }
                        InfoPill {
                            id: placePill
                            objectName: "basedInPill"
                            icon: Icons.place
                            label: qsTrId("basedInYaounde")
                        }
                    }
                    Gap { height: 18 }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.24)
                    }
                    Gap { height: 14 }
                    Row {
                        width: parent.width
                        StatTile {
                            objectName: "itineraryCountTile"
                            width: parent.width / 3
                            icon: Icons.map
                            value: profile.itineraryCount
                            label: qsTrId("itinerariesLabel")
                        }
                        StatTile {
                            width: parent.width / 3
                            icon: Icons.explore
                            value: "Yaoundé"
                            label: qsTrId("statRegion")
                        }
                        StatTile {
                            width: parent.width / 3
                            icon: Icons.favorite
                            value: "4"
                            label: qsTrId("statFeaturedSpots")
                        }
                    }
                }
            }

            Panel {
                objectName: "bioPanel"
                Accessible.name: qsTrId("aboutMe")
                Column {
                    width: parent.width
                    Text {
                        text: qsTrId("aboutMe")
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.ExtraBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Gap { height: 10 }
                    BioField {
                        width: parent.width
                        // The field starts with the stored biography and then keeps what is typed.
                        text: profile.bioText
                        onEdited: text => profile.bioText = text
                    }
                    Gap { height: 10 }
                    FilledButton {
                        objectName: "saveBioButton"
                        anchors.right: parent.right
                        text: qsTrId("saveButton")
                        iconSymbol: Icons.check
                        busy: profile.savingBio
                        busyIndicatorSize: 14
                        onClicked: profile.saveBio()
                    }
                }
            }

            Panel {
                objectName: "languagePanel"
                Accessible.name: qsTrId("languageLabel")
                Row {
                    width: parent.width
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: Icons.language
                        size: 20
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20 - switcher.width - 2 * parent.spacing
                        elide: Text.ElideRight
                        text: qsTrId("languageLabel")
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                    LanguageSwitch {
                        id: switcher
                        objectName: "languageSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        selected: profile.selectedLanguage
                        onChosen: language => profile.selectLanguage(language)
                    }
                }
            }

            Panel {
                objectName: "signOutPanel"
                Accessible.name: qsTrId("logoutButton")
                // Anchored rather than in a row, so that a longer label in another language moves
                // the text's edge and never pushes the button out of the panel.
                Item {
                    width: parent.width
                    implicitHeight: Math.max(signedIn.implicitHeight, logoutButton.implicitHeight)
                    Text {
                        id: signedIn
                        objectName: "signedInAs"
                        anchors.left: parent.left
                        anchors.right: logoutButton.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        text: profile.signedInText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    OutlinedButton {
                        id: logoutButton
                        objectName: "logoutButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("logoutButton")
                        iconSymbol: Icons.logout
                        tint: "white"
                        outlineColor: Qt.rgba(1, 1, 1, 0.4)
                        onClicked: profile.logout()
                    }
                }
            }
        }
    }
}
