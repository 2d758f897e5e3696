import QtQuick 2.15
import QtTest 1.15

// The robot panel: the battery it shows and stores, and the connect toggle
// with every answer and silence of the robot.
TestCase {
    id: testCase
    name: "RobotPanel"
    when: windowShown
    visible: true
    width: 1380
    height: 748

    readonly property string sn: "TolvoA01B00aa11bb22cc"
    readonly property string other: "TolvoS01De41b8d3c5a72"

    RobotPageScope { id: scope }

    property var panel: null

    function open(values) {
        var robot = { "status": "unlocked", "agoraRtcUUid": 5 }
        for (var key in values)
            robot[key] = values[key]
        scope.addRobot(sn, robot)
        scope.select(sn)
        panel = scope.create("RobotPageCtrl.qml")
        verify(panel !== null)
        waitForRendering(panel)
        return panel
    }
    function init() {
        scope.reset()
    }
    function cleanup() {
        if (panel !== null)
            panel.destroy()
        panel = null
    }

    function child(name) {
        return findChild(panel, name)
    }
    function apk(business, content) {
        var c = { "id": content.id === undefined ? "ANY" : content.id, "account": sn, "business": business }
        for (var key in content)
            c[key] = content[key]
        scope.reply(sn, "response_other_apk_command", c)
    }

    // ------------------------------------------------------------ battery

    function test_opening() {
        scope.addRobot(sn, { "status": "unlocked" })
        scope.select(sn)
        scope.window.localStorage.transaction(function (tx) {
            tx.executeSql("UPDATE robot SET battery_level = 42, battery_usedtime = '5400000', battery_lefttime = '7260000' WHERE sn = ?", [sn])
        })
        panel = scope.create("RobotPageCtrl.qml")
        compare(child("batteryText").text, "Current: 42%, Used: 1 h 30 min, Estimated: 2 h 1 min")
        compare(scope.sentSummary(), [[sn, "request_other_apk_command", "get_battery_info"]])
        verify(!child("connectState").text.startsWith("Connected"))
        verify(child("connectToggle").enabled)
        verify(!child("powerOffTile").enabled)
    }

    function test_battery_data() {
        return [
            { tag: "ordinary", level: 86, used: 5040000, left: 30960000, shown: 86, text: "Current: 86%, Used: 1 h 24 min, Estimated: 8 h 36 min" },
            { tag: "above full", level: 130, used: 0, left: 36000000, shown: 100, text: "Current: 100%, Used: 0 h 0 min, Estimated: 10 h 0 min" },
            { tag: "below empty", level: -5, used: 36000000, left: 0, shown: 0, text: "Current: 0%, Used: 10 h 0 min, Estimated: 0 h 0 min" },
            { tag: "as text", level: "57", used: "3599999", left: "-1", shown: 57, text: "Current: 57%, Used: 0 h 59 min, Estimated: 0 h 0 min" },
        ]
    }
    function test_battery(data) {
        open({})
        apk("get_battery_info", { "result": "success", "battery_level": data.level,
                                  "battery_usedtime_mil": data.used, "battery_lefttime_mil": data.left })
        compare(panel.battery.level, data.shown)
        compare(child("batteryText").text, data.text)
        compare(child("batteryNeedle").rotation !== undefined, true)
        var row = scope.robotRows(sn)[0]
        compare(row.battery_level, data.shown)
        compare(row.battery_usedtime, String(data.used))
        compare(row.battery_lefttime, String(data.left))
    }

    function test_batteryIgnored_data() {
        return [
            { tag: "failure", content: { "result": "fail_inner_error", "battery_level": 5, "battery_usedtime_mil": 1, "battery_lefttime_mil": 1 } },
            { tag: "time missing", content: { "result": "success", "battery_level": 5, "battery_usedtime_mil": 1 } },
        ]
    }
    function test_batteryIgnored(data) {
        open({})
        apk("get_battery_info", data.content)
        compare(panel.battery.level, 100)
        compare(scope.robotRows(sn)[0].battery_usedtime, null)
    }

    function test_batteryOfAnotherRobot() {
        open({})
        scope.reply(other, "response_other_apk_command", { "id": "X", "account": other, "business": "get_battery_info",
                    "result": "success", "battery_level": 3, "battery_usedtime_mil": 1, "battery_lefttime_mil": 1 })
        compare(panel.battery.level, 100)
    }

    function test_batteryHidden_data() {
        return [
            { tag: "one-c software", software: "tolvo1c", battery: 1, gauge: false, text: false },
            { tag: "no battery", software: "tolvoall", battery: 0, gauge: true, text: false },
            { tag: "with battery", software: "tolvoall", battery: 1, gauge: true, text: true },
        ]
    }
    function test_batteryHidden(data) {
        scope.window.softwareVersion = data.software
        open({ "has_battery": data.battery })
        compare(child("batteryGauge").visible, data.gauge)
        compare(child("batteryText").visible, data.text)
        compare(child("robotLocationTile").visible, data.software !== "tolvo1c")
        compare(child("remoteChargeTile").visible, data.software !== "tolvo1c")
    }

    // ------------------------------------------------------------ connecting

    function connect() {
        mouseClick(child("connectToggle"))
        var request = scope.lastSent("request_connect_robot")
        verify(request !== null)
        return request
    }
    function answerConnect(request, content) {
        var c = { "id": request.id, "account": sn }
        for (var key in content)
            c[key] = content[key]
        scope.reply(sn, "response_connect_robot", c)
    }

    readonly property var connected: {
        "result": "success", "name": "Lobby Guide", "speaker_list": [{ "value": "xiaoyan" }, { "value": "xijunm" }],
        "cur_speaker": "xijunm", "cur_volume": "9", "country": "US", "language": "en", "hand_motion": "true",
        "chassic_motion": "false", "status": "1"
    }

    function test_connectReply_data() {
        return [
            { tag: "success", reply: connected, connected: true, status: "locked_by_you" },
            { tag: "occupied", reply: { "result": "fail_locked" }, box: ["Notice", "The robot is occupied "], greyed: true },
            { tag: "bad parameters", reply: { "result": "fail_invalid_data" }, box: ["Notice", "Connection parameters error "] },
            { tag: "not bound", reply: { "result": "fail_not_bound" }, box: ["Notice", "No robot. Please link a robot first"],
              relink: true },
            { tag: "robot error", reply: { "result": "fail_inner_error" }, box: ["Notice", "Failed. There was a robot internal error"] },
            { tag: "other company", reply: { "result": "fail_not_in_some_room" }, box: ["Notice", "Failed. Company name mismatch"] },
            { tag: "robot busy dancing", reply: { "result": "fail_no_permission", "status": "7" },
              toast: "The robot is dancing", greyed: true },
            { tag: "robot charging", reply: { "result": "fail_no_permission", "status": "9" },
              toast: "Connection failed: Robot is charging.", greyed: true },
        ]
    }
    function test_connectReply(data) {
        open({})
        var request = connect()
        compare(scope.busy.running, true)
        compare(scope.busy.tip, "Connecting")
        compare(request.document.content.room_no, "acme_1")
        answerConnect(request, data.reply)
        compare(scope.busy.running, false)
        verify(!findChild(panel, "connectTimer").running)
        compare(panel.connected, data.connected === true)
        compare(child("powerOffTile").enabled, data.connected === true)
        compare(child("connectToggle").enabled, data.greyed !== true)
        compare(scope.msgBox.visible, data.box !== undefined)
        if (data.box !== undefined) {
            compare(scope.msgBox.title, data.box[0])
            compare(scope.msgBox.content, data.box[1])
            scope.msgBox.accept()
            compare(scope.page.bindings, data.relink ? [sn] : [])
        }
        compare(scope.toast.text, data.toast === undefined ? "" : data.toast)
        if (data.status !== undefined)
            compare(scope.robot(sn).status, data.status)
    }

    function test_connectSuccessTakesSettings() {
        scope.addRobot(sn, { "status": "unlocked", "speed": 0.6 })
        scope.select(sn)
        panel = scope.create("RobotPageCtrl.qml")
        answerConnect(connect(), connected)
        var w = scope.window
        compare(w.currentConnectedSn, sn)
        compare(w.tolvoVolume, 9)
        compare(w.tolvoLang, "US")
        compare(w.tolvoSpeaker, "xijunm")
        compare(w.tolvoSpeed, 0.6)
        compare(w.armsMotionEnabled, true)
        compare(w.chassisMotionEnabled, false)
        compare(w.tolvoName, "Lobby Guide")
        compare(scope.robotRows(sn)[0].name, "Lobby Guide")
        compare(scope.speakers.count, 2)
        compare(scope.speakers.get(1).value, "xijunm")
        compare(scope.speakers.get(1).name, "Voice(Male)")
        compare(scope.speakers.get(1).checked, true)
        compare(scope.speakers.get(0).checked, false)
        compare(child("voiceTile").detail, "Voice(Male)")
        // Motion came with the reply; the languages are asked for.
        compare(scope.lastSent("request_other_apk_command", "get_motion_setting"), null)
        var languages = scope.lastSent("request_other_apk_command", "get_language")
        verify(languages !== null)
        apk("get_language", { "id": languages.id, "result": "success", "currLocal": "th_TH",
                              "allLocals": "[zh_CN, en_US,th_TH , ja_JP, xx]" })
        compare(scope.langs.count, 4)
        compare(w.tolvoLang, "TH")
        var expected = [["CN", "zh", "Simplified Chinese", false], ["US", "en", "English", false],
                        ["TH", "th", "Thai", true], ["JP", "ja", "", false]]
        for (var i = 0; i < expected.length; ++i) {
            var entry = scope.langs.get(i)
            compare([entry.value, entry.lang, entry.name, entry.checked], expected[i])
            compare(entry.idx, i)
        }
        compare(child("languageTile").detail, "Thai")
    }

    function test_connectAsksMotionWhenMissing() {
        open({})
        var reply = { "result": "success", "cur_volume": 3 }
        answerConnect(connect(), reply)
        var motion = scope.lastSent("request_other_apk_command", "get_motion_setting")
        verify(motion !== null)
        verify(findChild(panel, "motionTimer").running)
        apk("get_motion_setting", { "id": motion.id, "result": "success", "get_hand_motion_state": false,
                                    "get_chassis_motion_state": true })
        verify(!findChild(panel, "motionTimer").running)
        compare(scope.window.armsMotionEnabled, false)
        compare(scope.window.chassisMotionEnabled, true)
        compare(child("robotLocationTile").dimmed, false)
    }

    function test_motionFailureAndTimeout() {
        open({})
        answerConnect(connect(), { "result": "success" })
        var motion = scope.lastSent("request_other_apk_command", "get_motion_setting")
        apk("get_motion_setting", { "id": motion.id, "result": "fail_inner_error" })
        compare(scope.msgBox.title, "Motion settings")
        compare(scope.msgBox.content, "Getting robot's motion settings failed")
        panel.destroy()
        scope.reset()
        open({})
        answerConnect(connect(), { "result": "success" })
        findChild(panel, "motionTimer").triggered()
        compare(scope.toast.text, "Getting robot's motion settings timeout")
    }

    function test_connectReleasesTheOtherRobotFirst() {
        scope.addRobot(other, { "status": "locked_by_you" })
        scope.window.currentConnectedSn = other
        open({})
        connect()
        compare(scope.sentSummary().slice(1), [[other, "request_disconnect_robot"], [sn, "request_connect_robot"]])
    }

    function test_connectTimeout() {
        open({})
        var request = connect()
        findChild(panel, "connectTimer").triggered()
        compare(scope.busy.running, false)
        compare(scope.msgBox.title, "Notice")
        compare(scope.msgBox.content, "Connection timed out ")
        compare(panel.connected, false)
    }

    function test_noNetwork() {
        open({})
        scope.app.online = false
        mouseClick(child("connectToggle"))
        compare(scope.lastSent("request_connect_robot"), null)
        compare(scope.robot(sn).status, "offline")
        compare(scope.window.tolvoStatus, "offline")
    }

    function test_answersToOthersAreIgnored() {
        open({})
        var request = connect()
        answerConnect({ "id": "NOT-MINE" }, connected)
        scope.reply(other, "response_connect_robot", { "id": request.id, "account": other, "result": "success" })
        compare(panel.connected, false)
        verify(findChild(panel, "connectTimer").running)
        scope.reply(sn, "not json at all", {})
        compare(panel.connected, false)
    }

    // ------------------------------------------------------------ disconnecting

    function openConnected() {
        open({ "status": "locked_by_you" })
        scope.window.currentConnectedSn = sn
        verify(panel.connected)
        mouseClick(child("connectToggle"))
        compare(scope.busy.tip, "Disconnecting")
        var request = scope.lastSent("request_disconnect_robot")
        verify(request !== null)
        return request
    }

    function test_disconnectReply_data() {
        return [
            { tag: "success", result: "success", connected: false, current: "", status: "unlocked" },
            { tag: "bad parameters", result: "fail_invalid_data", connected: true, current: sn, status: "locked_by_you",
              box: ["Disconnect", "Disconnection parameters error "] },
            { tag: "not connected after all", result: "fail_not_connect", connected: false, current: "",
              status: "locked_by_you", asks: true },
            { tag: "not bound", result: "fail_not_bound", connected: true, current: sn, status: "locked_by_you",
              box: ["Disconnect", "No robot. Please link a robot first"] },
        ]
    }
    function test_disconnectReply(data) {
        var request = openConnected()
        var sentBefore = scope.engine.sent.length
        scope.reply(sn, "response_disconnect_robot", { "id": request.id, "account": sn, "result": data.result })
        compare(scope.busy.running, false)
        compare(panel.connected, data.connected)
        compare(scope.window.currentConnectedSn, data.current)
        compare(scope.robot(sn).status, data.status)
        compare(scope.msgBox.visible, data.box !== undefined)
        if (data.box !== undefined)
            compare([scope.msgBox.title, scope.msgBox.content], data.box)
        compare(scope.engine.sent.length > sentBefore, data.asks === true)
    }

    function test_disconnectTimeout() {
        openConnected()
        findChild(panel, "disconnectTimer").triggered()
        compare(scope.busy.running, false)
        compare([scope.msgBox.title, scope.msgBox.content], ["Disconnect", "Disconnection timed out"])
        compare(panel.connected, true)
    }

    // ------------------------------------------------------------ the robot's state while the panel shows it

    function test_statusChanges_data() {
        return [
            { tag: "occupied elsewhere", status: "locked", connected: false, toggle: false, current: "", toast: "" },
            { tag: "emergency stop", status: "emergency_stop", connected: false, toggle: false, current: "",
              toast: "Robot is at emergency stop, quit the remote connection." },
            { tag: "chassis emergency stop", status: "chassis_emergency_stop", connected: false, toggle: false, current: "",
              toast: "The chassis at emergency stop, quit the remote connection" },
            { tag: "upgrading", status: "upgrading", connected: false, toggle: false, current: "",
              toast: "Robot is upgrading, quit the remote connection" },
            { tag: "e-skin keeps the link", status: "e_skin", connected: false, toggle: false, current: sn,
              toast: "The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation" },
            { tag: "freed", status: "unlocked", connected: false, toggle: true, current: "", toast: "" },
        ]
    }
    function test_statusChanges(data) {
        open({ "status": "locked_by_you" })
        scope.window.currentConnectedSn = sn
        scope.window.robotStatus(sn, data.status)
        compare(panel.connected, data.connected)
        compare(child("connectToggle").enabled, data.toggle)
        compare(child("powerOffTile").enabled, false)
        compare(scope.window.currentConnectedSn, data.current)
        compare(scope.toast.text, data.toast)
        scope.window.robotStatus(sn, "locked_by_you")
        compare(panel.connected, true)
        compare(child("powerOffTile").enabled, true)
    }

    function test_statusEndsConnecting() {
        open({})
        connect()
        scope.window.robotStatus(sn, "locked_by_you")
        verify(!findChild(panel, "connectTimer").running)
        compare(scope.busy.running, false)
        compare(panel.connected, true)
    }

    // ------------------------------------------------------------ the controls of a connected robot

    function test_volume() {
        open({ "status": "locked_by_you" })
        mouseClick(child("volumeTile"))
        var slider = findChild(panel, "volumeSlider")
        tryVerify(function () { return slider.visible && slider.height > 0 })
        slider.value = 12
        slider.moved()
        compare(scope.window.tolvoVolume, 12)
        var sent = scope.lastSent("request_change_volume")
        compare(sent.document.content.volume, "12")
        compare(child("volumeTile").detail, "12")
    }

    function test_languageChoice() {
        open({ "status": "locked_by_you" })
        scope.langs.append({ "idx": 0, "value": "CN", "lang": "zh", "name": "Simplified Chinese", "checked": true })
        scope.langs.append({ "idx": 1, "value": "US", "lang": "en", "name": "English", "checked": false })
        panel.chooseLanguage(0)
        compare(scope.lastSent("request_other_apk_command", "set_language"), null)
        panel.chooseLanguage(1)
        var request = scope.lastSent("request_other_apk_command", "set_language")
        compare(request.document.content.language, "en")
        compare(request.document.content.country, "US")
        compare(scope.busy.tip, "Setting language...")
        compare(scope.langs.get(1).checked, true)
        apk("set_language", { "id": request.id, "result": "success", "speaker_list": [{ "value": "Samantha" }],
                              "cur_speaker": "Samantha" })
        compare(scope.busy.running, false)
        compare(scope.speakers.count, 1)
        compare(scope.window.tolvoSpeaker, "Samantha")
        compare(child("voiceTile").detail, "Samantha")
        // A robot that stays silent keeps its language.
        panel.chooseLanguage(0)
        findChild(panel, "languageTimer").triggered()
        compare(scope.toast.text, "Switching robot language timeout")
        compare(scope.window.tolvoLang, "US")
        compare(scope.langs.get(1).checked, true)
    }

    function test_voiceChoice() {
        open({ "status": "locked_by_you" })
        scope.speakers.append({ "idx": 0, "value": "xiaoyan", "name": "Voice(Female)", "checked": true })
        scope.speakers.append({ "idx": 1, "value": "ybxf1", "name": "Voice(Sweet)", "checked": false })
        panel.chooseVoice(1)
        compare(scope.lastSent("request_change_speaker").document.content.speaker, "ybxf1")
        compare(scope.speakers.get(0).checked, false)
        compare(scope.speakers.get(1).checked, true)
        compare(scope.window.tolvoSpeaker, "ybxf1")
    }

    function test_chassisOff() {
        open({ "status": "locked_by_you" })
        scope.window.chassisMotionEnabled = false
        verify(child("robotLocationTile").dimmed)
        mouseClick(child("robotLocationTile"))
        mouseClick(child("remoteChargeTile"))
        compare(scope.toast.type, "warn")
        compare(scope.toast.text, "Chassis motion closed<br>this function was forbidden")
        compare(scope.lastSent("request_other_apk_command", "get_position"), null)
        compare(scope.warnBox.visible, false)
    }

    function test_position_data() {
        return [
            { tag: "located", reply: { "result": "success", "map_name": "Hall", "display_x": 10 }, opens: true, x: 10 },
            { tag: "no location", reply: { "result": "no_location_data", "map_name": "Hall" }, opens: true, x: 2139095040 },
            { tag: "not bound", reply: { "result": "fail_not_bound" }, box: "Robot not linked yet" },
            { tag: "locked", reply: { "result": "fail_locked" }, box: "Failed to lock the robot." },
            { tag: "invalid", reply: { "result": "fail_invalid_data" }, box: "Illegal Data" },
        ]
    }
    function test_position(data) {
        open({ "status": "locked_by_you" })
        mouseClick(child("robotLocationTile"))
        compare(scope.busy.tip, "getting location...")
        var request = scope.lastSent("request_other_apk_command", "get_position")
        var reply = { "id": request.id }
        for (var key in data.reply)
            reply[key] = data.reply[key]
        apk("get_position", reply)
        compare(scope.busy.running, false)
        compare(scope.page.locations.length, data.opens ? 1 : 0)
        if (data.opens) {
            compare(scope.page.locations[0].display_x, data.x)
            compare(scope.page.locations[0].map_name, "Hall")
        } else {
            compare([scope.msgBox.title, scope.msgBox.content], ["Current location", data.box])
        }
    }

    function test_charge_data() {
        return [
            { tag: "docks and charges", steps: [["success", 2], ["success", 5], ["success", 8]],
              text: "Getting on the charge dock", toast: "Start charging. The robot has powered off automatically ",
              offline: true },
            { tag: "no motion system", steps: [["fail_inner_error", -1]], notice: "Unable to dock to charge pile " },
            { tag: "no dock known", steps: [["fail_inner_error", 1]], notice: "No charge dock location" },
            { tag: "dock not found", steps: [["success", 2], ["fail_inner_error", 3]], notice: "Unable to find the charge dock " },
            { tag: "docking failed", steps: [["fail_inner_error", 6]], notice: "Unable to dock to the charge dock " },
            { tag: "already charging", steps: [["fail_inner_error", 8]], notice: "Robot is already charging" },
        ]
    }
    function test_charge(data) {
        open({ "status": "locked_by_you" })
        mouseClick(child("remoteChargeTile"))
        compare(scope.warnBox.title, "Confirm charging")
        scope.warnBox.accept()
        var request = scope.lastSent("request_other_apk_command", "go_to_charge")
        verify(request !== null)
        var dialog = findChild(scope.page, "chargeDialog")
        verify(dialog.visible)
        compare(dialog.text, "Searching for the charge dock")
        for (var i = 0; i < data.steps.length; ++i) {
            if (i === data.steps.length - 1 && data.text !== undefined)
                compare(dialog.text, data.text)
            apk("go_to_charge", { "id": request.id, "result": data.steps[i][0], "status": data.steps[i][1] })
        }
        verify(!dialog.visible)
        if (data.notice !== undefined)
            compare([scope.msgBox.title, scope.msgBox.content], ["Remote Charge", data.notice])
        if (data.toast !== undefined)
            compare([scope.toast.type, scope.toast.text], ["warn_with_timer", data.toast])
        compare(scope.robot(sn).status, data.offline ? "offline" : "locked_by_you")
    }

    function test_cancelCharge() {
        open({ "status": "locked_by_you" })
        panel.startCharge()
        var request = scope.lastSent("request_other_apk_command", "go_to_charge")
        mouseClick(findChild(scope.page, "chargeCancel"))
        var cancel = scope.lastSent("request_other_apk_command", "cancel_charge")
        verify(cancel !== null)
        verify(!findChild(scope.page, "chargeDialog").visible)
        // Later progress of the cancelled trip is no news.
        apk("go_to_charge", { "id": request.id, "result": "success", "status": 5 })
        verify(!findChild(scope.page, "chargeDialog").visible)
        apk("cancel_charge", { "id": cancel.id, "result": "success" })
        compare(scope.msgBox.content, "Charging was cancelled")
        panel.startCharge()
        panel.cancelCharge()
        apk("cancel_charge", { "id": scope.lastSent("request_other_apk_command", "cancel_charge").id, "result": "fail_inner_error" })
        compare(scope.msgBox.content, "Cancel Charging failed")
    }

    function test_powerOffAsks() {
        open({ "status": "locked_by_you" })
        mouseClick(child("powerOffTile"))
        compare([scope.warnBox.title, scope.warnBox.content], ["Power Off", "Shut down the robot?"])
        scope.warnBox.accept()
        compare(scope.page.powerOffs, [sn])
    }

    function test_windows_data() {
        return [
            { tag: "remote control", tile: "remoteControlTile", camera: false, window: "qrc:/ui/remotectrl/RemoteCtrl.qml" },
            { tag: "custom service", tile: "customServiceTile", camera: true, window: "qrc:/ui/remotecs/CSRequestVideo.qml" },
            { tag: "custom service without camera", tile: "customServiceTile", camera: false,
              box: ["Custom Service", "Oops ,no available camera detected."] },
        ]
    }
    function test_windows(data) {
        open({ "status": "locked_by_you" })
        scope.app.camera = data.camera
        mouseClick(child(data.tile))
        compare(scope.page.windows, data.window === undefined ? [] : [data.window])
        if (data.box !== undefined)
            compare([scope.msgBox.title, scope.msgBox.content], data.box)
    }

    function test_motionSettings() {
        open({ "status": "locked_by_you" })
        mouseClick(child("motionSettingsTile"))
        var dialog = findChild(scope.page, "motionSettings")
        verify(dialog !== null)
        var arms = findChild(dialog, "armsSwitch")
        waitForRendering(dialog)
        mouseClick(arms)
        compare(scope.busy.tip, "Disabling arms function")
        var request = scope.lastSent("request_other_apk_command", "set_motion_setting")
        compare(request.document.content.set_hand_motion_state, "false")
        compare(request.document.content.set_chassis_motion_state, "true")
        apk("set_motion_setting", { "id": request.id, "result": "success" })
        compare(scope.busy.running, false)
        compare(scope.window.armsMotionEnabled, false)
        // Refused: the switch goes back.
        var chassis = findChild(dialog, "chassisSwitch")
        mouseClick(chassis)
        compare(scope.busy.tip, "Disabling chassis movement")
        request = scope.lastSent("request_other_apk_command", "set_motion_setting")
        apk("set_motion_setting", { "id": request.id, "result": "fail_inner_error" })
        compare(chassis.checked, true)
        compare(scope.window.chassisMotionEnabled, true)
        compare([scope.toast.type, scope.toast.text], ["warn_with_timer", "Operation failed"])
        // Silent: the switch goes back too.
        mouseClick(arms)
        compare(scope.busy.tip, "Enabling arms function")
        findChild(dialog, "replyTimer").triggered()
        compare(arms.checked, false)
        compare(scope.window.armsMotionEnabled, false)
        compare([scope.toast.type, scope.toast.text], ["error", "Setting robot motion state timeout"])
        compare(scope.busy.running, false)
        dialog.close()
    }
}
