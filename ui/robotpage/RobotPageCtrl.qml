import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo
import "../common/Dispatcher.js" as Dispatcher
import "RobotRules.js" as RobotRules
import "RobotDb.js" as RobotDb

// The robot panel of the selected robot: its battery, and the bottom bar from
// which the operator takes and releases control of it and, while controlling
// it, drives its settings. The console controls at most one robot at a time.
Rectangle {
    id: panel
    objectName: "robotPageCtrl"
    color: Theme.windowBackground

    // The robot this panel was built for; another selection builds a new panel.
    property string sn: ""
    property bool connected: false
    // A refused connection greys the toggle until the robot's state changes.
    property bool refused: false

    property string connectId: ""
    property string disconnectId: ""
    property string motionId: ""
    property string languageId: ""
    property string setLanguageId: ""
    property string previousLanguage: ""
    property string positionId: ""
    property string chargeId: ""
    property string cancelChargeId: ""

    property var battery: RobotRules.batteryFigures(100, 0, 0)

    readonly property bool isOneC: mainWindow.softwareVersion === tolvoConstant.robot_hardversion_1c
    readonly property bool robotBusy: RobotRules.isBusy(mainWindow.tolvoStatus)
    readonly property bool barEnabled: connected && !robotBusy

    Component.onCompleted: {
        sn = mainWindow.tolvoSn
        connected = mainWindow.tolvoStatus === "locked_by_you"
        if (connected)
            mainWindow.currentConnectedSn = sn
        var row = RobotDb.robotRow(mainWindow.localStorage, sn)
        if (row !== null)
            battery = RobotRules.batteryFigures(row.battery_level === null ? 100 : row.battery_level,
                                                row.battery_usedtime, row.battery_lefttime)
        Tolvo.josnGetBatteryInfo(sn)
        refreshChoiceTexts()
    }

    // ------------------------------------------------------------ helpers

    function showBusy(tip) {
        mainWindow.tolvoBusy.tip = tip
        mainWindow.tolvoBusy.running = true
    }
    function hideBusy() {
        mainWindow.tolvoBusy.running = false
    }
    function notice(title, text, userData) {
        tolvoMsgBox.show(title, text, userData)
    }
    function closePopups() {
        volumePopup.close()
        languagePopup.close()
        voicePopup.close()
    }

    function refreshChoiceTexts() {
        mainWindow.updateLangAndSpeakerList(languageText, voiceText)
    }

    function applyVoices(speakerList, current) {
        RobotRules.fillModel(tolvoSpeakers, RobotRules.voiceEntries(speakerList, current))
        mainWindow.tolvoSpeaker = current === undefined || current === null ? "" : String(current)
        voiceText.text = ""
        refreshChoiceTexts()
    }

    function markLanguage(value) {
        for (var i = 0; i < tolvoLangs.count; ++i)
            tolvoLangs.setProperty(i, "checked", tolvoLangs.get(i).value === value)
        mainWindow.tolvoLang = value
        languageText.text = ""
        refreshChoiceTexts()
    }

    function storeName(name) {
        var i = Dispatcher.indexOfRobot(sn)
        if (i >= 0)
            gRbts.setProperty(i, "name", name)
        RobotDb.storeName(mainWindow.localStorage, sn, name)
        mainWindow.tolvoName = name
    }

    // ------------------------------------------------------------ connection

    function toggleConnection() {
        closePopups()
        if (!tolvoApp.isOnline()) {
            mainWindow.robotStatus(sn, "offline")
            return
        }
        if (connected) {
            showBusy(qsTr("Disconnecting") + tolvoTranslator.emptyString)
            disconnectTimer.restart()
            disconnectId = Tolvo.jsonRequestDisconnectRobot(sn)
            return
        }
        showBusy(qsTr("Connecting") + tolvoTranslator.emptyString)
        for (var i = 0; i < gRbts.count; ++i) {
            var other = gRbts.get(i)
            if (other.sn !== sn && other.status === "locked_by_you")
                Tolvo.jsonRequestDisconnectRobot(other.sn)
        }
        connectTimer.restart()
        connectId = Tolvo.jsonRequestConnectRobot(sn)
    }

    function onConnectReply(content) {
        connectTimer.stop()
        hideBusy()
        var title = qsTr("Notice") + tolvoTranslator.emptyString
        switch (content.result) {
        case "success":
            takeControl(content)
            break
        case "fail_locked":
            refused = true
            notice(title, qsTr("The robot is occupied ") + tolvoTranslator.emptyString)
            Tolvo.jsonRequestRobotStatus(sn)
            break
        case "fail_invalid_data":
            notice(title, qsTr("Connection parameters error ") + tolvoTranslator.emptyString)
            break
        case "fail_not_bound":
            notice(title, qsTr("No robot. Please link a robot first") + tolvoTranslator.emptyString,
                   { "action": "linkRobot", "sn": sn })
            break
        case "fail_inner_error":
            notice(title, qsTr("Failed. There was a robot internal error") + tolvoTranslator.emptyString)
            break
        case "fail_not_in_some_room":
            notice(title, qsTr("Failed. Company name mismatch") + tolvoTranslator.emptyString)
            break
        case "fail_no_permission":
            refused = true
            toastBox.show(tolvoConstant.type_error, mainWindow.connectFailedReason(String(content.status)))
            break
        }
    }

    function takeControl(content) {
        if (content.speaker_list !== undefined)
            applyVoices(content.speaker_list, content.cur_speaker)
        if (content.country !== undefined)
            markLanguage(String(content.country))
        if (content.cur_volume !== undefined && !isNaN(Number(content.cur_volume)))
            mainWindow.tolvoVolume = Math.max(0, Math.min(15, Math.round(Number(content.cur_volume))))
        mainWindow.currentConnectedSn = sn
        connected = true
        if (content.hand_motion !== undefined && content.chassic_motion !== undefined) {
            mainWindow.armsMotionEnabled = String(content.hand_motion) === "true"
            mainWindow.chassisMotionEnabled = String(content.chassic_motion) === "true"
        } else {
            motionTimer.restart()
            motionId = Tolvo.jsonRequestGetMotionStatus(sn)
        }
        languageId = Tolvo.jsonRequestLanguageList(sn)
        mainWindow.tolvoSpeed = RobotDb.speedOf(mainWindow.localStorage, sn, mainWindow.tolvoSpeed)
        if (content.name !== undefined && content.account !== undefined)
            storeName(String(content.name))
        mainWindow.robotStatus(sn, "locked_by_you")
    }

    function releaseControl() {
        connected = false
        if (mainWindow.currentConnectedSn === sn)
            mainWindow.currentConnectedSn = ""
    }

    function onDisconnectReply(content) {
        disconnectTimer.stop()
        hideBusy()
        var title = qsTr("Disconnect") + tolvoTranslator.emptyString
        switch (content.result) {
        case "success":
            releaseControl()
            mainWindow.robotStatus(sn, "unlocked")
            break
        case "fail_invalid_data":
            notice(title, qsTr("Disconnection parameters error ") + tolvoTranslator.emptyString)
            break
        case "fail_not_connect":
            // Not ours after all: what the robot is doing now, it tells.
            releaseControl()
            Tolvo.jsonRequestRobotStatus(sn)
            break
        case "fail_not_bound":
            notice(title, qsTr("No robot. Please link a robot first") + tolvoTranslator.emptyString)
            break
        }
    }

    // The selected robot's state as the list learns it.
    function onStatusChanged(status) {
        refused = false
        if (RobotRules.isBusy(status)) {
            // For the busy codes the window itself ends control and tells why.
            connected = false
            if (status === "locked" && mainWindow.currentConnectedSn === sn)
                mainWindow.currentConnectedSn = ""
            closePopups()
        } else if (status === "unlocked") {
            releaseControl()
            closePopups()
        } else if (status === "locked_by_you") {
            if (connectTimer.running) {
                connectTimer.stop()
                hideBusy()
            }
            connected = true
            mainWindow.currentConnectedSn = sn
        }
    }

    Connections {
        target: mainWindow
        function onTolvoStatusChanged() {
            if (mainWindow.tolvoSn === panel.sn)
                panel.onStatusChanged(mainWindow.tolvoStatus)
        }
        function onRemoteCtrlClosing() { panel.refreshChoiceTexts() }
    }
    Connections {
        target: tolvoTranslator
        function onLanguageChanged() { Qt.callLater(panel.refreshChoiceTexts) }
    }
    Connections {
        target: tolvoMsgBox
        function onOk(userData) {
            if (userData && userData.action === "linkRobot" && userData.sn === panel.sn)
                robotPage.openBinding(panel.sn)
        }
    }

    // ------------------------------------------------------------ replies

    Connections {
        target: agoraSigEngine
        function onMessageInstantReceive(account, uid, msg) {
            if (account !== panel.sn)
                return
            var document = Dispatcher.parseMessage(msg)
            if (document !== null)
                panel.onReply(document.title, document.content)
        }
    }

    function onReply(title, content) {
        if (title === "response_connect_robot" && connectId !== "" && content.id === connectId) {
            connectId = ""
            onConnectReply(content)
        } else if (title === "response_disconnect_robot" && disconnectId !== "" && content.id === disconnectId) {
            disconnectId = ""
            onDisconnectReply(content)
        } else if (title === "response_other_apk_command") {
            onApplicationReply(content)
        }
    }

    function onApplicationReply(content) {
        switch (content.business) {
        case "get_battery_info":
            if (content.result === "success" && content.battery_usedtime_mil !== undefined
                    && content.battery_lefttime_mil !== undefined)
                onBattery(content)
            break
        case "get_language":
            if (languageId !== "" && content.id === languageId) {
                languageId = ""
                onLanguages(content)
            }
            break
        case "set_language":
            if (setLanguageId !== "" && content.id === setLanguageId) {
                setLanguageId = ""
                onLanguageSet(content)
            }
            break
        case "get_motion_setting":
            if (motionId !== "" && content.id === motionId) {
                motionId = ""
                onMotionState(content)
            }
            break
        case "get_position":
            if (positionId !== "" && content.id === positionId) {
                positionId = ""
                onPosition(content)
            }
            break
        case "go_to_charge":
            if (chargeId !== "" && content.id === chargeId)
                onChargeProgress(content)
            break
        case "cancel_charge":
            if (cancelChargeId !== "" && content.id === cancelChargeId) {
                cancelChargeId = ""
                notice(qsTr("Remote Charge") + tolvoTranslator.emptyString,
                       content.result === "success" ? qsTr("Charging was cancelled") + tolvoTranslator.emptyString
                                                    : qsTr("Cancel Charging failed") + tolvoTranslator.emptyString)
            }
            break
        }
    }

    function onBattery(content) {
        battery = RobotRules.batteryFigures(content.battery_level, content.battery_usedtime_mil,
                                            content.battery_lefttime_mil)
        RobotDb.storeBattery(mainWindow.localStorage, sn, battery.level, content.battery_usedtime_mil,
                             content.battery_lefttime_mil)
    }

    function onLanguages(content) {
        var languages = RobotRules.languageEntries(content.currLocal, content.allLocals)
        RobotRules.fillModel(tolvoLangs, languages.entries)
        if (languages.current !== "")
            markLanguage(languages.current)
    }

    function chooseLanguage(index) {
        var entry = tolvoLangs.get(index)
        languagePopup.close()
        if (entry.value === mainWindow.tolvoLang)
            return
        previousLanguage = mainWindow.tolvoLang
        markLanguage(entry.value)
        showBusy(qsTr("Setting language...") + tolvoTranslator.emptyString)
        languageTimer.restart()
        setLanguageId = Tolvo.jsonRequestChangeLanguage(sn, entry.lang, entry.value)
    }

    function onLanguageSet(content) {
        languageTimer.stop()
        hideBusy()
        if (content.result === "success") {
            applyVoices(content.speaker_list, content.cur_speaker)
            return
        }
        markLanguage(previousLanguage)
        toastBox.show(tolvoConstant.type_error, qsTr("Switching robot language failed") + tolvoTranslator.emptyString)
    }

    function chooseVoice(index) {
        var entry = tolvoSpeakers.get(index)
        voicePopup.close()
        for (var i = 0; i < tolvoSpeakers.count; ++i)
            tolvoSpeakers.setProperty(i, "checked", i === index)
        mainWindow.tolvoSpeaker = entry.value
        voiceText.text = entry.name
        Tolvo.jsonRequestChangeSpeaker(sn, entry.value)
    }

    function changeVolume(value) {
        var volume = Math.round(value)
        if (volume === mainWindow.tolvoVolume)
            return
        mainWindow.tolvoVolume = volume
        Tolvo.jsonRequestChangeVolume(sn, volume)
    }

    function onMotionState(content) {
        motionTimer.stop()
        if (content.result === "success") {
            mainWindow.armsMotionEnabled = content.get_hand_motion_state === true
            mainWindow.chassisMotionEnabled = content.get_chassis_motion_state === true
        } else {
            notice(qsTr("Motion settings") + tolvoTranslator.emptyString,
                   qsTr("Getting robot's motion settings failed") + tolvoTranslator.emptyString)
        }
    }

    // ------------------------------------------------------------ location, charging, power

    function chassisAllowed() {
        if (mainWindow.chassisMotionEnabled)
            return true
        toastBox.show(tolvoConstant.type_warn, qsTr("Chassis motion closed<br>this function was forbidden")
                      + tolvoTranslator.emptyString)
        return false
    }

    function askPosition() {
        closePopups()
        if (!chassisAllowed())
            return
        showBusy(qsTr("getting location...") + tolvoTranslator.emptyString)
        positionTimer.restart()
        positionId = Tolvo.jsonRequestRobotPosition(sn)
    }

    function onPosition(content) {
        positionTimer.stop()
        hideBusy()
        var title = qsTr("Current location") + tolvoTranslator.emptyString
        switch (content.result) {
        case "success":
            robotPage.openRobotLocation(sn, content)
            return
        case "no_location_data":
            var unknown = {}
            for (var member in content)
                unknown[member] = content[member]
            for (var coordinate of ["map_x", "map_y", "map_theta", "display_x", "display_y", "display_theta"])
                unknown[coordinate] = tolvoConstant.map_no_location
            robotPage.openRobotLocation(sn, unknown)
            return
        case "fail_not_bound":
            notice(title, qsTr("Robot not linked yet") + tolvoTranslator.emptyString)
            return
        case "fail_locked":
            notice(title, qsTr("Failed to lock the robot.") + tolvoTranslator.emptyString)
            return
        }
        notice(title, qsTr("Illegal Data") + tolvoTranslator.emptyString)
    }

    function askCharge() {
        closePopups()
        if (!chassisAllowed())
            return
        tolvoWarnBox.show(qsTr("Confirm charging") + tolvoTranslator.emptyString,
                          qsTr("The robot will power off during charging. Do you really want to let the robot go charging?")
                          + tolvoTranslator.emptyString, { "action": "goToCharge", "sn": sn })
    }

    function startCharge() {
        chargeDialog.open(qsTr("Searching for the charge dock") + tolvoTranslator.emptyString)
        chargeId = Tolvo.jsonGoToCharge(sn, "go_to_charge")
    }

    function cancelCharge() {
        chargeId = ""
        chargeDialog.close()
        cancelChargeId = Tolvo.jsonGoToCharge(sn, "cancel_charge")
    }

    function chargeFailure(status) {
        switch (status) {
        case 1: return qsTr("No charge dock location") + tolvoTranslator.emptyString
        case 3: return qsTr("Unable to find the charge dock ") + tolvoTranslator.emptyString
        case 6: return qsTr("Unable to dock to the charge dock ") + tolvoTranslator.emptyString
        case 8: return qsTr("Robot is already charging") + tolvoTranslator.emptyString
        }
        return qsTr("Unable to dock to charge pile ") + tolvoTranslator.emptyString
    }

    function onChargeProgress(content) {
        var status = Number(content.status)
        if (content.result === "success" && status === 2) {
            chargeDialog.text = qsTr("Searching for the charge dock") + tolvoTranslator.emptyString
        } else if (content.result === "success" && status === 5) {
            chargeDialog.text = qsTr("Getting on the charge dock") + tolvoTranslator.emptyString
        } else if (content.result === "success" && status === 8) {
            chargeId = ""
            chargeDialog.close()
            toastBox.show(tolvoConstant.type_timer_warn,
                          qsTr("Start charging. The robot has powered off automatically ") + tolvoTranslator.emptyString)
            mainWindow.robotStatus(sn, "offline")
        } else {
            chargeId = ""
            chargeDialog.close()
            notice(qsTr("Remote Charge") + tolvoTranslator.emptyString, chargeFailure(status))
        }
    }

    function askPowerOff() {
        closePopups()
        tolvoWarnBox.show(qsTr("Power Off") + tolvoTranslator.emptyString,
                          qsTr("Shut down the robot?") + tolvoTranslator.emptyString, { "action": "powerOff", "sn": sn })
    }

    Connections {
        target: tolvoWarnBox
        function onOk(userData) {
            if (!userData || userData.sn !== panel.sn)
                return
            if (userData.action === "goToCharge")
                panel.startCharge()
            else if (userData.action === "powerOff")
                robotPage.powerOff(panel.sn)
        }
    }

    function openRemoteControl() {
        closePopups()
        robotPage.openWindow(remoteCtrlLoader, "qrc:/ui/remotectrl/RemoteCtrl.qml", {},
                             qsTr("Remote control") + tolvoTranslator.emptyString)
    }

    function openCustomService() {
        closePopups()
        var title = qsTr("Custom Service") + tolvoTranslator.emptyString
        if (!tolvoApp.hasCamera()) {
            notice(title, qsTr("Oops ,no available camera detected.") + tolvoTranslator.emptyString)
            return
        }
        robotPage.openWindow(csLoader, "qrc:/ui/remotecs/CSRequestVideo.qml", { "csType": "request" }, title)
    }

    // ------------------------------------------------------------ timers

    Timer {
        id: connectTimer
        objectName: "connectTimer"
        interval: 30000
        onTriggered: {
            panel.hideBusy()
            panel.notice(qsTr("Notice") + tolvoTranslator.emptyString, qsTr("Connection timed out ") + tolvoTranslator.emptyString)
        }
    }
    Timer {
        id: disconnectTimer
        objectName: "disconnectTimer"
        interval: 30000
        onTriggered: {
            panel.hideBusy()
            panel.notice(qsTr("Disconnect") + tolvoTranslator.emptyString, qsTr("Disconnection timed out") + tolvoTranslator.emptyString)
        }
    }
    Timer {
        id: motionTimer
        objectName: "motionTimer"
        interval: 20000
        onTriggered: {
            panel.motionId = ""
            toastBox.show(tolvoConstant.type_error, qsTr("Getting robot's motion settings timeout") + tolvoTranslator.emptyString)
        }
    }
    Timer {
        id: languageTimer
        objectName: "languageTimer"
        interval: 20000
        onTriggered: {
            panel.setLanguageId = ""
            panel.hideBusy()
            panel.markLanguage(panel.previousLanguage)
            toastBox.show(tolvoConstant.type_error, qsTr("Switching robot language timeout") + tolvoTranslator.emptyString)
        }
    }
    Timer {
        id: positionTimer
        objectName: "positionTimer"
        interval: 20000
        onTriggered: {
            panel.positionId = ""
            panel.hideBusy()
            toastBox.show(tolvoConstant.type_error, qsTr("Request for robot location timeout.") + tolvoTranslator.emptyString)
        }
    }

    Component.onDestruction: {
        if (connectTimer.running || disconnectTimer.running || languageTimer.running || positionTimer.running)
            hideBusy()
    }

    // The chooser texts under the language and voice controls.
    QtObject {
        id: languageText
        property string text
    }
    QtObject {
        id: voiceText
        property string text
    }

    // ------------------------------------------------------------ the face

    Rectangle {
        id: stage
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top
                  margins: 24; bottomMargin: 16 }
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border

        Rectangle {
            id: backdrop
            anchors { left: parent.left; leftMargin: Math.max(24, parent.width * 0.08); verticalCenter: parent.verticalCenter }
            width: Math.min(300, parent.height - 48)
            height: width
            radius: width / 2
            color: Theme.activeTint
            RobotAnimation {
                objectName: "robotAnimation"
                anchors.centerIn: parent
                width: parent.width * 0.78
                height: width * 1.1
                running: panel.visible
            }
        }

        Column {
            id: info
            anchors { left: backdrop.right; leftMargin: 40; right: parent.right; rightMargin: 32
                      verticalCenter: parent.verticalCenter }
            spacing: 12

            Text {
                text: qsTr("Tolvo the Robot ") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontBody
                color: Theme.textSecondary
            }
            Text {
                objectName: "panelRobotName"
                width: parent.width
                text: mainWindow.tolvoName !== "" ? mainWindow.tolvoName : panel.sn
                elide: Text.ElideRight
                font.pixelSize: 30
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Row {
                spacing: 12
                Text {
                    objectName: "panelSerial"
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.sn
                    font.pixelSize: Theme.fontBody
                    font.family: "monospace"
                    color: Theme.textSecondary
                }
                Rectangle {
                    id: chip
                    readonly property string lamp: RobotRules.lampOf(mainWindow.tolvoStatus)
                    readonly property color tone: lamp === "online" ? Theme.success : lamp === "control" ? Theme.active
                                                : lamp === "busy" ? Theme.warning : Theme.textDisabled
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 30
                    height: 24
                    radius: 12
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                    Rectangle {
                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        width: 8
                        height: 8
                        radius: 4
                        color: chip.tone
                    }
                    Text {
                        id: chipText
                        objectName: "panelStatus"
                        anchors { left: parent.left; leftMargin: 22; verticalCenter: parent.verticalCenter }
                        text: RobotRules.statusWord(mainWindow.tolvoStatus) !== ""
                              ? RobotRules.statusWord(mainWindow.tolvoStatus) : qsTr("online") + tolvoTranslator.emptyString
                        font.pixelSize: Theme.fontSmall
                        color: Qt.darker(chip.tone, 1.35)
                    }
                }
            }

            Item { width: 1; height: 12 }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Item { width: 1; height: 8 }

            Row {
                spacing: 24
                BatteryGauge {
                    objectName: "batteryGauge"
                    visible: !panel.isOneC
                    level: panel.battery.level
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        objectName: "batteryLevel"
                        visible: !panel.isOneC && mainWindow.tolvoHasBattery
                        text: panel.battery.level + "%"
                        font.pixelSize: Theme.fontHeadline + 4
                        font.weight: Font.DemiBold
                        color: panel.battery.level <= 20 ? Theme.danger : Theme.textPrimary
                    }
                    Text {
                        objectName: "batteryText"
                        width: Math.min(implicitWidth, info.width - 192)
                        wrapMode: Text.Wrap
                        visible: !panel.isOneC && mainWindow.tolvoHasBattery
                        text: RobotRules.batteryText(panel.battery)
                        font.pixelSize: Theme.fontBody
                        color: Theme.textSecondary
                    }
                    TolvoButton {
                        objectName: "refreshButton"
                        kind: "secondary"
                        iconName: "refresh"
                        text: qsTr("Refresh") + tolvoTranslator.emptyString
                        onClicked: {
                            Tolvo.josnGetBatteryInfo(panel.sn)
                            Tolvo.jsonRequestRobotStatus(panel.sn)
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; topMargin: 0 }
        height: 108
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border

        RowLayout {
            anchors { fill: parent; leftMargin: 20; rightMargin: 12 }
            spacing: 4

            // The connect toggle: the one control open to a robot not yet connected.
            AbstractButton {
                id: connectToggle
                objectName: "connectToggle"
                Layout.preferredWidth: 112
                Layout.fillHeight: true
                enabled: !panel.robotBusy && !panel.refused
                checkable: false
                checked: panel.connected
                hoverEnabled: true
                onClicked: panel.toggleConnection()
                opacity: enabled ? 1.0 : 0.45
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Remote connection") + tolvoTranslator.emptyString
                contentItem: Column {
                    spacing: 8
                    topPadding: 14
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 52
                        height: 30
                        radius: 15
                        color: connectToggle.checked ? Theme.active : (connectToggle.hovered ? "#D4D8E0" : Theme.border)
                        Behavior on color { ColorAnimation { duration: 150 } }
                        Rectangle {
                            x: connectToggle.checked ? parent.width - width - 4 : 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            radius: 11
                            color: Theme.surface
                            Behavior on x { NumberAnimation { duration: 150 } }
                        }
                    }
                    Text {
                        objectName: "connectState"
                        width: connectToggle.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        text: panel.connected ? qsTr("Connected") + tolvoTranslator.emptyString
                            : panel.robotBusy || panel.refused ? qsTr("Not available now") + tolvoTranslator.emptyString
                            : qsTr("Connect") + tolvoTranslator.emptyString
                        font.pixelSize: Theme.fontSmall + 1
                        font.weight: Font.DemiBold
                        color: panel.connected ? Theme.active : Theme.textPrimary
                    }
                }
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.preferredHeight: 64
                color: Theme.divider
            }

            ControlTile {
                objectName: "remoteControlTile"
                enabled: panel.barEnabled
                iconName: "device-gamepad-2"
                text: qsTr("Remote control") + tolvoTranslator.emptyString
                onClicked: panel.openRemoteControl()
            }
            ControlTile {
                objectName: "customServiceTile"
                enabled: panel.barEnabled
                iconName: "headset"
                text: qsTr("Custom Service") + tolvoTranslator.emptyString
                onClicked: panel.openCustomService()
            }
            ControlTile {
                objectName: "robotLocationTile"
                visible: !panel.isOneC
                enabled: panel.barEnabled
                dimmed: !mainWindow.chassisMotionEnabled
                iconName: "map-pin"
                text: qsTr("Robot Location") + tolvoTranslator.emptyString
                onClicked: panel.askPosition()
            }
            ControlTile {
                objectName: "motionSettingsTile"
                enabled: panel.barEnabled
                iconName: "adjustments-horizontal"
                text: qsTr("Motion settings") + tolvoTranslator.emptyString
                onClicked: {
                    panel.closePopups()
                    motionLoader.active = true
                }
            }
            ControlTile {
                objectName: "remoteChargeTile"
                visible: !panel.isOneC
                enabled: panel.barEnabled
                dimmed: !mainWindow.chassisMotionEnabled
                iconName: "battery-charging"
                text: qsTr("Remote Charge") + tolvoTranslator.emptyString
                onClicked: panel.askCharge()
            }
            ControlTile {
                objectName: "powerOffTile"
                enabled: panel.barEnabled
                iconName: "power"
                text: qsTr("Power Off") + tolvoTranslator.emptyString
                onClicked: panel.askPowerOff()
            }
            Item { Layout.fillWidth: true }
            ControlTile {
                id: volumeTile
                objectName: "volumeTile"
                enabled: panel.barEnabled
                open: volumePopup.opened
                iconName: "volume"
                text: qsTr("Volume") + tolvoTranslator.emptyString
                detail: panel.connected ? String(mainWindow.tolvoVolume) : ""
                onClicked: {
                    var wasOpen = volumePopup.opened
                    panel.closePopups()
                    if (!wasOpen)
                        volumePopup.open()
                }
                Popup {
                    id: volumePopup
                    objectName: "volumePopup"
                    x: (volumeTile.width - width) / 2
                    y: -height - 10
                    width: 72
                    height: 240
                    padding: 10
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                    background: Rectangle {
                        radius: Theme.radiusLarge
                        color: Theme.surface
                        border.color: Theme.border
                    }
                    contentItem: Column {
                        spacing: 6
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Math.round(volumeSlider.value)
                            font.pixelSize: Theme.fontLabel
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                        }
                        Slider {
                            id: volumeSlider
                            objectName: "volumeSlider"
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 186
                            orientation: Qt.Vertical
                            from: 0
                            to: 15
                            stepSize: 1
                            snapMode: Slider.SnapAlways
                            value: mainWindow.tolvoVolume
                            onMoved: panel.changeVolume(value)
                        }
                    }
                }
            }
            ControlTile {
                id: languageTile
                objectName: "languageTile"
                enabled: panel.barEnabled
                open: languagePopup.opened
                iconName: "language"
                text: qsTr("Language") + tolvoTranslator.emptyString
                detail: panel.connected ? languageText.text : ""
                onClicked: {
                    var wasOpen = languagePopup.opened
                    panel.closePopups()
                    if (!wasOpen)
                        languagePopup.open()
                }
                ChoicePopup {
                    id: languagePopup
                    objectName: "languagePopup"
                    x: languageTile.width - width
                    y: -height - 10
                    title: qsTr("Robot language") + tolvoTranslator.emptyString
                    model: tolvoLangs
                    onChosen: panel.chooseLanguage(index)
                }
            }
            ControlTile {
                id: voiceTile
                objectName: "voiceTile"
                enabled: panel.barEnabled
                open: voicePopup.opened
                iconName: "microphone"
                text: qsTr("Voice") + tolvoTranslator.emptyString
                detail: panel.connected ? voiceText.text : ""
                onClicked: {
                    var wasOpen = voicePopup.opened
                    panel.closePopups()
                    if (!wasOpen)
                        voicePopup.open()
                }
                ChoicePopup {
                    id: voicePopup
                    objectName: "voicePopup"
                    x: voiceTile.width - width
                    y: -height - 10
                    title: qsTr("Robot voice") + tolvoTranslator.emptyString
                    model: tolvoSpeakers
                    onChosen: panel.chooseVoice(index)
                }
            }
        }
    }

    // The dialogs cover the whole page, list included.
    ChargeDialog {
        id: chargeDialog
        parent: robotPage
        onCancelled: panel.cancelCharge()
    }

    Loader {
        id: motionLoader
        parent: robotPage
        anchors.fill: parent
        z: 65535
        active: false
        sourceComponent: MotionSettings {
            sn: panel.sn
            onClosed: motionLoader.active = false
        }
    }
}
