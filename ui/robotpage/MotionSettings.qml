import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo
import "../common/Dispatcher.js" as Dispatcher

// "Motion settings": switches the robot's arms and chassis on or off. Both
// states travel together; a refusal or a silent robot turns the switch back.
ModalLayer {
    id: dialog
    objectName: "motionSettings"
    visible: true

    property string sn
    property string requestId: ""
    property var clickedSwitch: null
    signal closed()

    function close() {
        dialog.visible = false
        dialog.closed()
    }

    function toggled(control, enablingText, disablingText) {
        clickedSwitch = control
        mainWindow.tolvoBusy.tip = control.checked ? enablingText : disablingText
        mainWindow.tolvoBusy.running = true
        requestId = Tolvo.jsonRequestSetMotionStatus(sn, armsSwitch.checked, chassisSwitch.checked)
        replyTimer.restart()
    }

    function finish() {
        replyTimer.stop()
        requestId = ""
        mainWindow.armsMotionEnabled = armsSwitch.checked
        mainWindow.chassisMotionEnabled = chassisSwitch.checked
        mainWindow.tolvoBusy.running = false
    }

    function turnBack() {
        if (clickedSwitch !== null)
            clickedSwitch.checked = !clickedSwitch.checked
    }

    Component.onDestruction: if (replyTimer.running) finish()

    Timer {
        id: replyTimer
        objectName: "replyTimer"
        interval: 20000
        onTriggered: {
            dialog.turnBack()
            dialog.finish()
            toastBox.show(tolvoConstant.type_error, qsTr("Setting robot motion state timeout") + tolvoTranslator.emptyString)
        }
    }

    Connections {
        target: agoraSigEngine
        function onMessageInstantReceive(account, uid, msg) {
            if (dialog.requestId === "" || account !== dialog.sn)
                return
            var document = Dispatcher.parseMessage(msg)
            if (document === null || document.title !== "response_other_apk_command"
                    || document.content.business !== "set_motion_setting" || document.content.id !== dialog.requestId)
                return
            if (document.content.result !== "success") {
                dialog.turnBack()
                toastBox.show(tolvoConstant.type_timer_warn, qsTr("Operation failed") + tolvoTranslator.emptyString)
            }
            dialog.finish()
        }
    }

    DialogCard {
        anchors.centerIn: parent
        width: 520
        title: qsTr("Motion settings") + tolvoTranslator.emptyString
        closable: true
        onCloseClicked: dialog.close()

        Column {
            width: parent.width
            spacing: 10
            MotionSwitch {
                id: armsSwitch
                objectName: "armsSwitch"
                enabled: dialog.requestId === ""
                width: parent.width
                text: qsTr("Arm action") + tolvoTranslator.emptyString
                checked: mainWindow.armsMotionEnabled
                onToggled: dialog.toggled(armsSwitch, qsTr("Enabling arms function") + tolvoTranslator.emptyString,
                                          qsTr("Disabling arms function") + tolvoTranslator.emptyString)
            }
            Text {
                width: parent.width
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall + 1
                lineHeight: 1.2
                color: Theme.textSecondary
                text: qsTr("Closing instruction: robot's head and waist were enabled,<br>arms were disabled, dancing function was forbiddened")
                      + tolvoTranslator.emptyString
            }
            Rectangle {
                visible: chassisSwitch.visible
                width: parent.width
                height: 1
                color: Theme.divider
            }
            MotionSwitch {
                id: chassisSwitch
                objectName: "chassisSwitch"
                enabled: dialog.requestId === ""
                width: parent.width
                visible: mainWindow.softwareVersion !== tolvoConstant.robot_hardversion_1c
                text: qsTr("Chassis movement") + tolvoTranslator.emptyString
                checked: mainWindow.chassisMotionEnabled
                onToggled: dialog.toggled(chassisSwitch, qsTr("Enabling chassis movement") + tolvoTranslator.emptyString,
                                          qsTr("Disabling chassis movement") + tolvoTranslator.emptyString)
            }
            Text {
                visible: chassisSwitch.visible
                width: parent.width
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall + 1
                lineHeight: 1.2
                color: Theme.textSecondary
                text: qsTr("Closing instruction: robot's chassis was disabled,movement<br>navigation and visit functions were disabled")
                      + tolvoTranslator.emptyString
            }
        }
        buttons: TolvoButton {
            objectName: "motionSettingsOk"
            text: qsTr("OK") + tolvoTranslator.emptyString
            onClicked: dialog.close()
        }
    }
}
