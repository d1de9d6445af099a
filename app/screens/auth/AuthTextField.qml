import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Voyalo

// One row of the sign-in form: an outlined text field whose label floats onto its border, with
// the line of guidance below it, replaced by the field's message after a failed submit. A password
// row has an eye button at its right end that shows or hides the characters.
Column {
    id: row

    // The object name of the text field; its eye button and message follow from it.
    property string fieldName
    property string label
    property string helper
    // Catalogue key of the field's message, or empty.
    property string errorKey
    property string text
    property bool password: false
    property bool revealed: false
    property int inputMethodHints: Qt.ImhNone
    property alias field: field

    signal edited(string text)
    signal revealToggled()

    readonly property bool hasError: errorKey !== ""
    readonly property color accent: hasError ? AppTheme.error : AppTheme.primary

    spacing: 4

    // The field with, for a password, its eye button over its right end. The button is the
    // field's sibling: a password field shows assistive technology nothing inside itself.
    Item {
        width: row.width
        height: field.height

        T.TextField {
            id: field
            objectName: row.fieldName

            width: row.width
            height: 56
            leftPadding: 16
            rightPadding: row.password ? 52 : 16
            topPadding: 16
            bottomPadding: 16
            verticalAlignment: TextInput.AlignVCenter

            text: row.text
            onTextEdited: row.edited(text)

            font.pixelSize: 16
            color: AppTheme.onSurface
            selectionColor: AppTheme.primary
            selectedTextColor: AppTheme.onPrimary
            echoMode: row.password && !row.revealed ? TextInput.Password : TextInput.Normal
            passwordCharacter: "\u2022"
            inputMethodHints: row.inputMethodHints
            // Enter never submits the form; it is simply not handled.

            Accessible.name: row.label
            Accessible.description: description
            Accessible.passwordEdit: row.password
            readonly property string description: row.hasError ? qsTrId(row.errorKey) : row.helper
            // Read by the password fields' own accessible interface (secret_field_accessible.cpp):
            // Qt hides a password field's name and shows its text in clear, so it exposes these.
            readonly property bool secret: row.password
            readonly property string secretLabel: row.label
            readonly property string secretDescription: description

            readonly property bool floated: activeFocus || length > 0 || preeditText.length > 0
            // 0 resting inside the field, 1 on the top border.
            property real lift: floated ? 1 : 0
            Behavior on lift { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

            background: FieldOutline {
                label: row.label
                lift: field.lift
                hasError: row.hasError
                focused: field.activeFocus
                hovered: field.hovered
            }
        }

        ToolButton {
            id: revealButton
            objectName: field.objectName + "Toggle"
            visible: row.password
            anchors.right: field.right
            anchors.rightMargin: 4
            anchors.verticalCenter: field.verticalCenter
            width: 44
            height: 44
            padding: 0
            // Clicking must not take the focus away from the field being typed into.
            focusPolicy: Qt.TabFocus
            readonly property string tip: row.revealed ? qsTrId("hidePassword") : qsTrId("showPassword")
            ToolTip.text: tip
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 500
            Accessible.name: tip
            // Qt's own press action does not click a Quick Controls button.
            Accessible.onPressAction: row.revealToggled()
            contentItem: Icon {
                symbol: row.revealed ? Icons.visibilityOff : Icons.visibility
                size: 22
                color: AppTheme.onSurfaceVariant
            }
            onClicked: row.revealToggled()
            Keys.onReturnPressed: row.revealToggled()
            Keys.onEnterPressed: row.revealToggled()
        }
    }

    Text {
        objectName: row.fieldName + "Message"
        width: row.width
        leftPadding: 16
        rightPadding: 16
        visible: text !== ""
        wrapMode: Text.Wrap
        text: row.hasError ? qsTrId(row.errorKey) : row.helper
        font.pixelSize: 12
        color: row.hasError ? AppTheme.error : AppTheme.onSurfaceVariant
        Accessible.role: row.hasError ? Accessible.AlertMessage : Accessible.StaticText
        Accessible.name: text
    }
}
