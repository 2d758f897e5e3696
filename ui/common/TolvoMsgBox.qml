import QtQuick 2.15
import "Theme.js" as Theme
import "TextMarkup.js" as TextMarkup

// A message with one OK button. show() replaces what is shown.
ModalLayer {
    id: box
    property string title
    property string content
    property var userData
    signal ok(var userData)

    function show(title, content, userData) {
        box.title = title
        box.content = content
        box.userData = userData
        box.visible = true
        okButton.forceActiveFocus()
    }
    function hide() {
        box.visible = false
    }
    function accept() {
        box.visible = false
        box.ok(box.userData)
    }

    DialogCard {
        anchors.centerIn: parent
        title: box.title
        Text {
            objectName: box.objectName + "Content"
            width: parent.width
            text: TextMarkup.styled(box.content)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontBody
            lineHeight: 1.25
            color: Theme.textSecondary
        }
        buttons: TolvoButton {
            id: okButton
            objectName: box.objectName + "Ok"
            text: qsTr("OK") + tolvoTranslator.emptyString
            onClicked: box.accept()
            Keys.onReturnPressed: box.accept()
            Keys.onEnterPressed: box.accept()
            Keys.onEscapePressed: box.accept()
        }
    }
}
