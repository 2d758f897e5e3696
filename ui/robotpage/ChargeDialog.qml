import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme

// Shown while the robot makes its way to its charging dock.
ModalLayer {
    id: dialog
    objectName: "chargeDialog"
    property string text
    signal cancelled()

    function open(text) {
        dialog.text = text
        dialog.visible = true
    }
    function close() {
        dialog.visible = false
    }

    DialogCard {
        anchors.centerIn: parent
        width: 420
        title: qsTr("Remote Charge") + tolvoTranslator.emptyString
        Row {
            width: parent.width
            spacing: 18
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                running: dialog.visible
            }
            Text {
                objectName: "chargeDialogText"
                width: parent.width - 58
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.text
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontLabel
                color: Theme.textPrimary
            }
        }
        buttons: TolvoButton {
            objectName: "chargeCancel"
            kind: "secondary"
            text: qsTr("Cancel") + tolvoTranslator.emptyString
            onClicked: dialog.cancelled()
        }
    }
}
