import QtQuick 2.15
import "Theme.js" as Theme
import "TextMarkup.js" as TextMarkup

// A question with OK and Cancel; both answers carry the caller's user data.
ModalLayer {
    id: box
    property string title
    property string content
    property var userData
    property string okText: qsTr("OK") + tolvoTranslator.emptyString
    property string cancelText: qsTr("Cancel") + tolvoTranslator.emptyString
    signal ok(var userData)
    signal cancel(var userData)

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
    function reject() {
        box.visible = false
        box.cancel(box.userData)
    }

    DialogCard {
        anchors.centerIn: parent
        title: box.title
        closable: true
        onCloseClicked: box.reject()
        Row {
            width: parent.width
            spacing: 12
            TolvoIcon {
                name: "status-warning"
                size: 28
                color: Theme.warning
            }
            Text {
                objectName: box.objectName + "Content"
                width: parent.width - 40
                anchors.verticalCenter: parent.verticalCenter
                text: TextMarkup.styled(box.content)
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontBody
                lineHeight: 1.25
                color: Theme.textSecondary
            }
        }
        buttons: [
            TolvoButton {
                objectName: box.objectName + "Cancel"
                kind: "secondary"
                text: box.cancelText
                onClicked: box.reject()
            },
            TolvoButton {
                id: okButton
                objectName: box.objectName + "Ok"
                text: box.okText
                onClicked: box.accept()
                Keys.onReturnPressed: box.accept()
                Keys.onEnterPressed: box.accept()
                Keys.onEscapePressed: box.reject()
            }
        ]
    }
}
