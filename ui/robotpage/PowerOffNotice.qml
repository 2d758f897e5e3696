import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo
import "../common/Dispatcher.js" as Dispatcher

// Switching a robot off, and the notice that follows it. It belongs to the
// page, not to the robot panel: the robot leaves the channel as it goes down,
// and the panel gives way to the notice panel at that moment.
Item {
    id: notice
    objectName: "powerOffNotice"
    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 20 }
    width: Math.min(parent.width - 80, Math.max(320, row.implicitWidth + 64))
    height: 60
    z: 1000
    visible: false

    property string sn: ""
    property string requestId: ""
    property bool succeeded: false
    property string text: ""
    readonly property bool waiting: replyTimer.running

    function start(robotSn) {
        sn = robotSn
        succeeded = false
        text = qsTr("Powering off") + tolvoTranslator.emptyString
        visible = true
        closeTimer.stop()
        replyTimer.restart()
        requestId = Tolvo.jsonRequestPowerControl(robotSn)
    }

    function finish(success, text) {
        replyTimer.stop()
        requestId = ""
        succeeded = success
        notice.text = text
        closeTimer.restart()
    }

    function close() {
        closeTimer.stop()
        visible = false
        if (succeeded)
            mainWindow.robotStatus(sn, "offline")
        succeeded = false
    }

    function poweredOff() {
        finish(true, qsTr("The robot has powered off") + tolvoTranslator.emptyString)
    }

    Timer {
        id: replyTimer
        objectName: "replyTimer"
        interval: 30000
        onTriggered: notice.finish(false, qsTr("Power off timed out") + tolvoTranslator.emptyString)
    }
    Timer {
        id: closeTimer
        objectName: "closeTimer"
        interval: 20000
        onTriggered: notice.close()
    }

    Connections {
        target: agoraSigEngine
        function onMessageInstantReceive(account, uid, msg) {
            if (notice.requestId === "" || account !== notice.sn)
                return
            var document = Dispatcher.parseMessage(msg)
            if (document === null || document.title !== "response_power_control" || document.content.id !== notice.requestId)
                return
            if (document.content.result === "success")
                notice.poweredOff()
            else
                notice.finish(false, qsTr("The robot was unable to power off ") + tolvoTranslator.emptyString)
        }
        // Going down, the robot leaves the channel: that is the answer too.
        function onChannelUserLeaved(account, uid) {
            if (notice.waiting && account === notice.sn)
                notice.poweredOff()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: "#E6262A33"
    }
    Row {
        id: row
        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
        spacing: 14
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            lineWidth: 3
            color: "#FFFFFF"
            visible: notice.waiting
            running: visible
        }
        TolvoIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !notice.waiting
            name: notice.succeeded ? "status-success" : "status-warning"
            color: notice.succeeded ? Theme.success : Theme.warning
            size: 24
        }
        Text {
            objectName: "powerOffText"
            anchors.verticalCenter: parent.verticalCenter
            text: notice.text
            font.pixelSize: Theme.fontLabel
            color: "#FFFFFF"
        }
    }
    IconButton {
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        visible: !notice.waiting
        iconName: "x"
        iconColor: "#FFFFFF"
        hoverColor: "#33FFFFFF"
        onClicked: notice.close()
    }
}
