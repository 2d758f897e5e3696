import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo
import "../common/Dispatcher.js" as Dispatcher
import "RobotRules.js" as RobotRules
import "RobotDb.js" as RobotDb

// "Link a robot": binds a robot to the company by serial number and password.
// A plain status request first tells whether the robot wants enciphered
// messages; the binding request then goes the way the robot wants it.
ModalLayer {
    id: dialog
    objectName: "bindRobot"
    visible: true

    // The serial the opener suggests. What follows a binding (the robot page
    // builds its panel afresh, the sync screen does not) is the opener's.
    property string serial: ""

    property string message: ""
    property string serialInUse: ""
    property string testId: ""
    property string bindId: ""
    property bool bindEncrypt: false
    readonly property bool linking: linkTimer.running

    signal bound(string sn)
    signal closed()

    Component.onCompleted: {
        serialField.text = serial
        if (serial === "")
            serialField.forceActiveFocus()
        else
            passwordField.forceActiveFocus()
    }
    Component.onDestruction: if (linking) stopLinking()

    function close() {
        if (linking)
            stopLinking()
        dialog.visible = false
        dialog.closed()
    }

    function accept() {
        if (linking)
            return
        var sn = RobotRules.cleanSerial(serialField.text)
        var problem = RobotRules.bindingInputProblem(sn, passwordField.text)
        message = problem
        if (problem !== "")
            return
        serialInUse = sn
        bindId = ""
        mainWindow.tolvoBusy.tip = qsTr("Linking...") + tolvoTranslator.emptyString
        mainWindow.tolvoBusy.running = true
        linkTimer.restart()
        testId = Tolvo.jsonRequestTestIsGdpr(sn)
    }

    function stopLinking() {
        linkTimer.stop()
        mainWindow.tolvoBusy.running = false
        testId = ""
        bindId = ""
    }

    // A robot that is not plain-spoken answered the plain test with
    // "fail_is_encrypt_robot": from now on it is spoken to enciphered.
    function onTestReply(content) {
        testId = ""
        bindEncrypt = content.result === "fail_is_encrypt_robot"
        bindId = Tolvo.jsonRequestBoundRobot(serialInUse, passwordField.text, bindEncrypt)
    }

    function onBindReply(content) {
        stopLinking()
        var failure = RobotRules.bindingFailure(String(content.result))
        if (failure !== "") {
            message = failure
            return
        }
        var robot = {
            "sn": serialInUse,
            "name": content.name !== undefined && String(content.name) !== "" ? String(content.name) : "Tolvo",
            "cloud": content.cloud === "aliyun" ? "aliyun" : "qiniu",
            "hardware_version": Dispatcher.normalisedHardware(content.hardware_version),
            "has_battery": content.battery === undefined ? 1 : Dispatcher.batteryFlag(content.battery),
            "msg_encrypt": bindEncrypt ? 1 : 0
        }
        storeRobot(robot)
        passwordField.text = ""
        dialog.visible = false
        dialog.bound(robot.sn)
        dialog.closed()
    }

    function storeRobot(robot) {
        var db = mainWindow.localStorage
        var i = Dispatcher.indexOfRobot(robot.sn)
        if (i >= 0) {
            for (var member of ["name", "cloud", "hardware_version", "has_battery", "msg_encrypt"])
                gRbts.setProperty(i, member, robot[member])
        }
        if (RobotDb.robotRow(db, robot.sn) === null) {
            RobotDb.insertRobot(db, robot)
            if (i < 0)
                appendRobot(robot)
            Tolvo.jsonRequestLanguageList(robot.sn, robot.msg_encrypt === 1)
        } else {
            RobotDb.updateBinding(db, robot)
            if (i < 0)
                appendRobot(robot)
        }
        if (mainWindow.tolvoSn === robot.sn) {
            mainWindow.tolvoName = robot.name
            mainWindow.tolvoHasBattery = robot.has_battery === 1
            mainWindow.tolvoHardwareVersion = robot.hardware_version
        } else {
            mainWindow.tolvoSn = robot.sn
        }
        Tolvo.jsonRequestRobotStatus(robot.sn)
    }

    function appendRobot(robot) {
        var entry = Dispatcher.robotEntry(robot)
        entry.status = "unlocked"
        entry.sortIndicator = Dispatcher.sortIndicatorOf("unlocked")
        gRbts.append(entry)
    }

    Timer {
        id: linkTimer
        objectName: "linkTimer"
        interval: 15000
        onTriggered: {
            dialog.stopLinking()
            dialog.message = qsTr("Please check the company name or the network condition for the robot")
                    + tolvoTranslator.emptyString
        }
    }

    Connections {
        target: agoraSigEngine
        function onMessageInstantReceive(account, uid, msg) {
            if (!dialog.linking || account !== dialog.serialInUse)
                return
            var document = Dispatcher.parseMessage(msg)
            if (document === null)
                return
            var content = document.content
            if (dialog.testId !== "" && document.title === "response_robot_status" && content.id === dialog.testId)
                dialog.onTestReply(content)
            else if (dialog.bindId !== "" && document.title === "response_bound_robot" && content.id === dialog.bindId)
                dialog.onBindReply(content)
        }
        function onError(name, ecode, desc) {
            if (!dialog.linking)
                return
            dialog.stopLinking()
            dialog.message = Number(ecode) === 1003 ? qsTr("Please connect to network first") + tolvoTranslator.emptyString
                                                    : qsTr("Invalid serial number ") + tolvoTranslator.emptyString
        }
    }

    DialogCard {
        anchors.centerIn: parent
        width: 460
        title: qsTr("Link a robot") + tolvoTranslator.emptyString
        closable: true
        onCloseClicked: dialog.close()

        Column {
            width: parent.width
            spacing: 14
            Text {
                width: parent.width
                text: qsTr("Enter the serial number and the password found on the robot.") + tolvoTranslator.emptyString
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontBody
                color: Theme.textSecondary
            }
            Row {
                spacing: 12
                Text {
                    width: 44
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("S/N") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                    color: Theme.textSecondary
                }
                FormField {
                    id: serialField
                    objectName: "bindSerial"
                    width: 344
                    placeholderText: "TolvoA01B0123456789ab"
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    KeyNavigation.tab: passwordField
                    onAccepted: dialog.accept()
                    Keys.onEscapePressed: dialog.close()
                }
            }
            Row {
                spacing: 12
                Text {
                    width: 44
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("PW") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    font.weight: Font.DemiBold
                    color: Theme.textSecondary
                }
                FormField {
                    id: passwordField
                    objectName: "bindPassword"
                    width: 344
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                    KeyNavigation.tab: okButton
                    onAccepted: dialog.accept()
                    Keys.onEscapePressed: dialog.close()
                    onTextChanged: {
                        if (text.length > RobotRules.passwordLimit) {
                            text = text.substring(0, RobotRules.passwordLimit)
                            dialog.message = qsTr("No more than 30 characters") + tolvoTranslator.emptyString
                        }
                    }
                }
            }
            Text {
                id: messageText
                objectName: "bindMessage"
                x: 56
                width: parent.width - x
                height: Math.max(implicitHeight, 20)
                text: dialog.message
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall + 1
                color: Theme.danger
            }
        }
        buttons: [
            TolvoButton {
                objectName: "bindCancel"
                kind: "secondary"
                text: qsTr("Cancel") + tolvoTranslator.emptyString
                onClicked: dialog.close()
            },
            TolvoButton {
                id: okButton
                objectName: "bindOk"
                text: qsTr("OK") + tolvoTranslator.emptyString
                onClicked: dialog.accept()
                Keys.onReturnPressed: dialog.accept()
                Keys.onEnterPressed: dialog.accept()
            }
        ]
    }
}
