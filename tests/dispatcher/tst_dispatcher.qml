import QtQuick 2.15
import QtTest 1.15
import "../../ui/common"
import "../../ui/common/Dispatcher.js" as Dispatcher

// The main window's handling of robot messages, presence and the messaging
// login, in the window's scope made of real list models and recording stand-ins.
TestCase {
    id: testCase
    name: "Dispatcher"

    readonly property string robotA: "TolvoA01B00aa11bb22cc"
    readonly property string robotB: "TolvoA01B00aa11bb22dd"
    readonly property double loginTime: 1700000000000
    readonly property double fresh: 1700000005000
    readonly property double stale: 1699999990000

    Item {
        id: mainWindow
        property string userName: "PC_0123456789ABCDEF0123456789ABCDEF"
        property string userCompany: "acme_1"
        property double userLoginTime: 0
        property string tolvoSn: ""
        property string tolvoStatus: ""
        property string tolvoHardwareVersion: "tolvoall"
        property bool tolvoHasBattery: true
        property string currentConnectedSn: ""
        property bool agoraLoginStatus: true
        property bool playingMovements: false
        property bool emotionProgressing: false
        property string talkFetchSn: ""
        property string talkFetchConnectId: ""
        property string talkFetchEmotionsId: ""
        property string talkDownloadId: ""
        property string talkDownloadPath: ""
        property string talkSyncSn: ""
        property string talkSyncDownloadId: ""
        property var stored: []
        property int robotPageUpdates: 0

        signal robotStatus(string sn, string status)
        signal sigRobotStatusChanged(var sn)
        signal sigRobotUserEditOnlineChanged(var sn, var online)
        signal loadTalkFinish()
        signal loadTalkFinishSync(string sn, bool success)

        onRobotStatus: Dispatcher.onRobotStatus(sn, status)

        function getMsgEncrypt(sn) { return Dispatcher.getMsgEncrypt(sn) }
        function getRobotCloud(sn) { return Dispatcher.getRobotCloud(sn) }
        function storeRobotValue(sn, column, value) { stored.push([sn, column, value]) }
        function updateRobotPageByStatus() { robotPageUpdates += 1 }
        function askUserManagement() {}
        function isRobotWatched(sn) { return false }
        function isMapViewShowing() { return false }
    }

    ListModel { id: gRbts }
    ListModel { id: csReceivedList }

    QtObject {
        id: agoraSigEngine
        property var sent: []
        property var descriptions: ({})
        property var logins: []
        function messageInstantSend(account, msg, msgID, encrypt) {
            sent.push({ "account": account, "document": JSON.parse(msg), "id": msgID, "encrypt": encrypt })
        }
        function mapMsg(msgID, type) { descriptions[msgID] = type }
        function getMsgType(msgID) { return descriptions[msgID] === undefined ? "" : descriptions[msgID] }
        function removeMsg(msgID) { delete descriptions[msgID] }
        function login(account, company) { logins.push([account, company]) }
    }

    QtObject {
        id: tolvoHttpAdm
        property int networkChecks: 0
        property var downloads: []
        function checkNetworkStatus() { networkChecks += 1 }
        function downloadFile(id, url) { downloads.push([id, url]) }
        function getTempFilePath(url) { return "/tmp/TempData/" + url.substring(url.lastIndexOf("/") + 1) }
    }

    QtObject {
        id: tolvoApp
        property int serial: 0
        function createUuid() {
            serial += 1
            return "ID" + serial
        }
        function timestamp() { return String(testCase.fresh) }
    }

    QtObject {
        id: tolvoTranslator
        property string emptyString: ""
        function getLanguage() { return "en" }
    }

    TolvoConstant { id: tolvoConstant }

    component Box: QtObject {
        property bool visible: false
        property string title
        property string content
        property int shown: 0
        function show(title, content) {
            this.title = title
            this.content = content
            visible = true
            shown += 1
        }
    }
    Box { id: tolvoMsgBox }
    Box { id: msgLoginFailedBox }
    Box { id: conflictMsgBox }

    QtObject {
        id: toastBox
        property string type
        property string text
        function show(type, text) {
            this.type = type
            this.text = text
        }
    }
    QtObject {
        id: busyShow
        property bool running: false
    }

    component StandInTimer: QtObject {
        property bool running: false
        function start() { running = true }
        function restart() { running = true }
        function stop() { running = false }
    }
    StandInTimer { id: networkCheckTimer }
    StandInTimer { id: talkDownloadTimer }

    SignalSpy { id: userEditSpy; target: mainWindow; signalName: "sigRobotUserEditOnlineChanged" }
    SignalSpy { id: talkFinishSpy; target: mainWindow; signalName: "loadTalkFinish" }

    function init() {
        gRbts.clear()
        csReceivedList.clear()
        for (var sn of [robotA, robotB]) {
            var entry = Dispatcher.robotEntry({ "sn": sn, "name": "Robot", "hardware_version": null,
                                                "has_battery": null, "msg_encrypt": null, "cloud": "" })
            gRbts.append(entry)
        }
        agoraSigEngine.sent = []
        agoraSigEngine.descriptions = {}
        agoraSigEngine.logins = []
        tolvoHttpAdm.networkChecks = 0
        tolvoHttpAdm.downloads = []
        mainWindow.userLoginTime = loginTime
        mainWindow.currentConnectedSn = ""
        mainWindow.tolvoSn = ""
        mainWindow.stored = []
        mainWindow.agoraLoginStatus = true
        mainWindow.talkFetchSn = ""
        mainWindow.talkFetchConnectId = ""
        mainWindow.talkFetchEmotionsId = ""
        mainWindow.talkDownloadId = ""
        for (var box of [tolvoMsgBox, msgLoginFailedBox, conflictMsgBox]) {
            box.visible = false
            box.shown = 0
            box.content = ""
        }
        toastBox.text = ""
        networkCheckTimer.running = false
        talkDownloadTimer.running = false
        userEditSpy.clear()
        talkFinishSpy.clear()
    }

    function robot(sn) {
        return gRbts.get(Dispatcher.indexOfRobot(sn))
    }

    function document(title, content) {
        return JSON.stringify({ "title": title, "content": content })
    }

    function status(content, timestamp) {
        var c = { "id": "S", "timestamp": timestamp, "account": robotA }
        for (var k in content)
            c[k] = content[k]
        return document("response_robot_status", c)
    }

    function run(step) {
        switch (step[0]) {
        case "status": mainWindow.robotStatus(step[1], step[2]); break
        case "connected": mainWindow.currentConnectedSn = step[1]; break
        case "instant": Dispatcher.onMessageInstantReceive(step[1], 1, step[2]); break
        case "channel": Dispatcher.onMessageChannelReceive("acme_1", step[1], 1, step[2]); break
        case "joined": Dispatcher.onChannelUserJoined(step[1], step[2]); break
        case "left": Dispatcher.onChannelUserLeaved(step[1], 0); break
        case "list": Dispatcher.onChannelUserList(step[1], step[2]); break
        case "recorded": agoraSigEngine.mapMsg(step[1], step[2]); break
        case "sendError": Dispatcher.onMessageSendError(step[1], step[2]); break
        default: fail("unknown step " + step[0])
        }
    }

    function test_cases_data() {
        var me = mainWindow.userName
        var A = robotA
        var call = (action) => document("request_call_video", { "id": "C1", "timestamp": "1700000001000",
                                                                 "account": A, "action": action, "room": "r1" })
        return [
            { tag: "fresh emergency stop",
              steps: [["instant", A, status({ "result": "unlocked", "status": "19" }, fresh)]],
              status: "emergency_stop", sort: 2 },
            { tag: "stale reply changes no state",
              steps: [["instant", A, status({ "result": "unlocked", "status": "19" }, stale)]],
              status: "offline", sort: 4 },
            { tag: "stale reply still brings model and battery",
              steps: [["instant", A, status({ "result": "unlocked", "hardware_version": "TOLVO1C", "battery": "false" }, stale)]],
              status: "offline", hardware: "tolvo1c", battery: 0,
              stored: [[A, "hardware_version", "tolvo1c"], [A, "has_battery", 0]] },
            { tag: "unknown model counts as tolvo",
              steps: [["instant", A, status({ "result": "unlocked", "hardware_version": "Tolvo2X", "battery": "true,85" }, fresh)]],
              status: "unlocked", sort: 0, hardware: "tolvo", battery: 1 },
            { tag: "upgrading",
              steps: [["instant", A, status({ "result": "unlocked", "status": "11" }, fresh)]], status: "upgrading", sort: 2 },
            { tag: "chassis emergency stop",
              steps: [["instant", A, status({ "result": "unlocked", "status": 102 }, fresh)]],
              status: "chassis_emergency_stop", sort: 2 },
            { tag: "other busy code stays free",
              steps: [["instant", A, status({ "result": "unlocked", "status": "7" }, fresh)]], status: "unlocked", sort: 0 },
            { tag: "locked by this console",
              steps: [["instant", A, status({ "result": "locked", "locked_by": me, "agora_video_uuid": 77, "name": "Lobby" }, fresh)]],
              status: "locked_by_you", sort: 1, uid: 77, name: "Lobby" },
            { tag: "e-skin while locked by this console",
              steps: [["instant", A, status({ "result": "locked", "locked_by": me, "status": "24" }, fresh)]],
              status: "e_skin", sort: 2 },
            { tag: "locked elsewhere",
              steps: [["instant", A, status({ "result": "locked", "locked_by": "PC_OTHER" }, fresh)]], status: "locked", sort: 2 },
            { tag: "not bound",
              steps: [["instant", A, status({ "result": "fail_not_bound" }, fresh)]], status: "not_bound", sort: 3 },
            { tag: "wants enciphered messages",
              steps: [["instant", A, status({ "result": "fail_is_encrypt_robot" }, fresh)]], status: "not_bound", sort: 3 },
            { tag: "invalid data",
              steps: [["status", A, "unlocked"], ["instant", A, status({ "result": "fail_invalid_data" }, fresh)]],
              status: "offline", sort: 4 },
            { tag: "reply of a robot not in the list",
              steps: [["instant", "TolvoA01B999999999999", status({ "result": "unlocked", "hardware_version": "tolvo1s" }, fresh)]],
              status: "offline", stored: [] },
            { tag: "the sender names the robot, not the document",
              steps: [["instant", robotB, status({ "result": "unlocked" }, fresh)]], status: "offline",
              statusB: "unlocked" },
            { tag: "not a document",
              steps: [["instant", A, "{not json"], ["instant", A, "{\"title\": \"response_robot_status\"}"]],
              status: "offline", sent: [] },
            { tag: "broadcast without time stamp",
              steps: [["channel", A, document("response_robot_status", { "account": A, "result": "unlocked", "status": "11" })]],
              status: "upgrading", sort: 2 },
            { tag: "locked broadcast for a robot not bound",
              steps: [["status", A, "not_bound"],
                      ["channel", A, document("response_robot_status", { "account": A, "result": "locked" })]],
              status: "not_bound", sort: 3 },
            { tag: "unlocked broadcast for a robot not bound",
              steps: [["status", A, "not_bound"],
                      ["channel", A, document("response_robot_status", { "account": A, "result": "unlocked" })]],
              status: "not_bound" },
            { tag: "broadcast of a free robot",
              steps: [["channel", A, document("response_robot_status", { "account": A, "result": "unlocked" })]],
              status: "unlocked", sort: 0 },
            { tag: "member list",
              steps: [["status", A, "unlocked"], ["list", [A, "PC_0THER"], ["3735928559", "7"]]],
              status: "offline", sort: 4, uid: 3735928559, sent: [[A, "request_robot_status"]] },
            { tag: "robot joins",
              steps: [["joined", A, 9]], uid: 9, sent: [[A, "request_robot_status"]] },
            { tag: "robot leaves the channel",
              steps: [["joined", A, 9], ["status", A, "unlocked"], ["left", A]],
              status: "offline", sort: 4, uid: 0,
              sent: [[A, "request_robot_status"], [A, "request_reset_robot"], [A, "request_disconnect_robot"]] },
            { tag: "unknown account joins",
              steps: [["joined", "PC_OTHER", 9]], sent: [] },
            { tag: "controller status question",
              steps: [["instant", A, document("request_controler_status", { "id": "ASK7", "timestamp": 1, "account": A })]],
              sent: [[A, "response_controler_status", "ASK7"]] },
            { tag: "disconnect reply releases the robot",
              steps: [["connected", A], ["instant", A, document("response_disconnect_robot", { "id": "D", "account": A, "result": "success" })]],
              connected: "" },
            { tag: "failed disconnect keeps the robot",
              steps: [["connected", A], ["instant", A, document("response_disconnect_robot", { "id": "D", "account": A, "result": "fail_not_connect" })]],
              connected: A },
            { tag: "controlled robot stops for an emergency",
              steps: [["connected", A], ["instant", A, status({ "result": "unlocked", "status": "19" }, fresh)]],
              connected: "", toast: "Robot is at emergency stop, quit the remote connection." },
            { tag: "controlled robot touches an obstacle",
              steps: [["connected", A], ["instant", A, status({ "result": "locked", "locked_by": me, "status": "24" }, fresh)]],
              connected: A, toast: "The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation" },
            { tag: "controlled robot goes offline",
              steps: [["connected", A], ["status", A, "offline"]], connected: "" },
            { tag: "connect reply brings model and video id",
              steps: [["instant", A, document("response_connect_robot", { "id": "X", "account": A, "result": "success",
                                                                         "hardware_version": "TOLVO1S", "battery": "false", "agora_video_uuid": 12 })]],
              hardware: "tolvo1s", battery: 0, uid: 12 },
            { tag: "send failure 401",
              steps: [["recorded", "M1", "get robot status "], ["sendError", "M1", 401]],
              notice: ["Notice", "get robot status false\nReason:Sending message timeout"], descriptionsLeft: 0 },
            { tag: "send failure code 0",
              steps: [["recorded", "M1", "get robot status "], ["sendError", "M1", 0]], notice: null, descriptionsLeft: 0 },
            { tag: "send failure without description",
              steps: [["sendError", "M9", 703]], notice: ["Notice", "failed to send message\nReason:The receiver is offline"] },
            { tag: "send failure of an unknown code",
              steps: [["recorded", "M2", "disconnect robot "], ["sendError", "M2", 999]],
              notice: ["Notice", "disconnect robot false\nReason:unknown"] },
            { tag: "two call starts keep one call",
              steps: [["status", A, "unlocked"], ["instant", A, call("start")], ["instant", A, call("start")]], calls: 1 },
            { tag: "call start from a robot not bound",
              steps: [["status", A, "not_bound"], ["instant", A, call("start")]], calls: 0 },
            { tag: "call start from a robot not in the list",
              steps: [["instant", "TolvoA01B999999999999", call("start")]], calls: 0 },
            { tag: "call stop",
              steps: [["status", A, "unlocked"], ["instant", A, call("start")], ["instant", A, call("stop")]], calls: 0 },
            { tag: "call start broadcast",
              steps: [["status", A, "unlocked"], ["channel", A, call("start")]], calls: 1 },
            { tag: "a busy robot's call is dropped",
              steps: [["status", A, "unlocked"], ["instant", A, call("start")],
                      ["instant", A, status({ "result": "unlocked", "status": "11" }, fresh)]], calls: 0 },
        ]
    }

    function test_cases(data) {
        data.steps.forEach(run)
        var a = robot(robotA)
        if (data.status !== undefined)
            compare(a.status, data.status, "status")
        if (data.statusB !== undefined)
            compare(robot(robotB).status, data.statusB, "status of B")
        if (data.sort !== undefined)
            compare(a.sortIndicator, data.sort, "sort key")
        if (data.hardware !== undefined)
            compare(a.hardware_version, data.hardware, "hardware")
        if (data.battery !== undefined)
            compare(a.has_battery, data.battery, "battery")
        if (data.uid !== undefined)
            compare(a.agoraRtcUUid, data.uid, "video id")
        if (data.name !== undefined)
            compare(a.name, data.name, "name")
        if (data.stored !== undefined)
            compare(mainWindow.stored, data.stored, "written to the table")
        if (data.sent !== undefined) {
            compare(agoraSigEngine.sent.map(m => data.sent.length && data.sent[0].length === 3
                                                ? [m.account, m.document.title, m.document.content.id]
                                                : [m.account, m.document.title]), data.sent, "sent")
        }
        if (data.connected !== undefined)
            compare(mainWindow.currentConnectedSn, data.connected, "robot under control")
        if (data.toast !== undefined) {
            compare(toastBox.type, "error")
            compare(toastBox.text, data.toast)
        }
        if (data.notice !== undefined) {
            if (data.notice === null) {
                compare(tolvoMsgBox.shown, 0, "no notice")
            } else {
                compare(tolvoMsgBox.shown, 1)
                compare([tolvoMsgBox.title, tolvoMsgBox.content], data.notice)
            }
        }
        if (data.descriptionsLeft !== undefined)
            compare(Object.keys(agoraSigEngine.descriptions).length, data.descriptionsLeft)
        if (data.calls !== undefined)
            compare(csReceivedList.count, data.calls, "pending calls")
    }

    function test_status_codes_data() {
        var rows = [
            ["0", "The robot is connected by another PC", null, null],
            ["4", "The robot is moving", null, null],
            ["5", "The robot is execting welcome scheme", null, null],
            ["7", "The robot is dancing", null, null],
            ["8", "The robot is visiting the area", null, null],
            ["9", "Connection failed: Robot is charging.", null, null],
            ["10", "The robot is cruising", null, null],
            ["11", "Robot is upgrading, remote connection is disabled.", null, "Robot is upgrading, quit the remote connection"],
            ["12", "The robot is playing music", null, null],
            ["13", "The robot is playing video", null, null],
            ["14", "The robot is locating", null, null],
            ["15", "Start-up setting is processing on the robot ", null, null],
            ["16", "The robot is playing ads", null, null],
            ["19", "Robot is at emergency stop, remote connection is disabled.", null, "Robot is at emergency stop, quit the remote connection."],
            ["20", "The robot is in a video chat", null, null],
            ["21", "The robot is doing self-introduction", null, null],
            ["22", "The robot is chatting", null, null],
            ["23", "Ficial recognition is executing on the robot", null, null],
            ["24", "E-skin is displayed on the robot", "Triggered electronic skin, unable to perform operation",
             "The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation"],
            ["27", "Robot status :27", null, "The robot is carrying out the laid-off route and will not support the connection."],
            ["102", "The chassis at emergency stop, remote connection is disabled", null, "The chassis at emergency stop, quit the remote connection"],
            ["3", "Robot status :3", null, null],
        ]
        return rows.map(r => ({ tag: "code " + r[0], code: r[0], connect: r[1], dance: r[2] === null ? r[1] : r[2],
                                lost: r[3] === null ? "Robot status :" + r[0] : r[3] }))
    }

    function test_status_codes(data) {
        compare(Dispatcher.connectFailedReason(data.code), data.connect)
        compare(Dispatcher.danceResponceFailedReason(data.code), data.dance)
        compare(Dispatcher.connectionLostReason(data.code), data.lost)
    }

    function test_send_failure_reasons_data() {
        var table = { 100: "Logged out for unknown reason.(Please check your network.)", 101: "User logout",
                      102: "Network problem", 103: "This account has logged in throughh another device",
                      105: "Signaling Key out of date", 108: "Repeated exit", 200: "Unknown reason", 201: "Network problem",
                      202: "Rejected by server", 203: "Canceled", 300: "login failed", 400: "Message send failed,unknown error",
                      401: "Sending message timeout", 500: "Please check the enterprice account",
                      501: "Query channel user numbers timeout", 600: "Logged out for unknown reason",
                      601: "kicked out by the administrator", 602: "You have not login the enterprise account",
                      603: "Get kicked out of the channel when you log out", 604: "Logged out caused by network problem",
                      700: "Call failed", 701: "Repeated call", 702: "Network problem", 703: "The receiver is offline",
                      704: "Call timeout", 1003: "Please login", 1004: "Failed to call parameter" }
        return Object.keys(table).map(code => ({ tag: code, code: Number(code), text: "x false\nReason:" + table[code] }))
    }

    function test_send_failure_reasons(data) {
        compare(Dispatcher.sendFailureText("x ", data.code), data.text)
    }

    function test_release_of_a_departed_robot_fails_quietly() {
        Dispatcher.onChannelUserLeaved(robotA, 0)
        compare(agoraSigEngine.sent.length, 2)
        agoraSigEngine.sent.forEach(m => Dispatcher.onMessageSendError(m.id, 401))
        compare(tolvoMsgBox.shown, 0)
        compare(Object.keys(agoraSigEngine.descriptions).length, 0)
        Dispatcher.onMessageSendError(agoraSigEngine.sent[1].id, 401)
        compare(tolvoMsgBox.shown, 1, "only the first failure of an identifier is expected")
    }

    function test_lookups() {
        gRbts.setProperty(0, "msg_encrypt", 1)
        gRbts.setProperty(0, "cloud", "aliyun")
        compare(Dispatcher.getMsgEncrypt(robotA), 1)
        compare(Dispatcher.getMsgEncrypt(robotB), 0)
        compare(Dispatcher.getMsgEncrypt("TolvoX"), "")
        compare(Dispatcher.getRobotCloud(robotA), "aliyun")
        compare(Dispatcher.getRobotCloud(robotB), "qiniu", "an empty stored cloud is qiniu")
        compare(Dispatcher.getRobotCloud("TolvoX"), "")
        compare(Dispatcher.getSnHardwareVersion("TolvoX"), "tolvo")
        compare(Dispatcher.getRobotStatus("TolvoX"), "offline")
        var entry = robot(robotA)
        compare(entry.languageList.count, 2)
        compare(entry.languageList.get(0).value, "CN")
        compare(entry.languageList.get(1).checked, false)
        compare(entry.has_battery, 1)
        compare(entry.user_enable_online, 0)
    }

    function test_user_management_flag() {
        Dispatcher.onMessageInstantReceive(robotA, 1, document("response_other_apk_command",
            { "id": "U", "account": robotA, "business": "get_version_info", "package_name": "com.ravodevor.tolvo.user",
              "enable_online": true }))
        compare(robot(robotA).user_enable_online, 1)
        compare(userEditSpy.count, 1)
        compare([userEditSpy.signalArguments[0][0], userEditSpy.signalArguments[0][1]], [robotA, 1])
        compare(mainWindow.stored, [[robotA, "user_enable_online", 1]])
    }

    function test_login_failure_and_recovery() {
        gRbts.setProperty(0, "status", "unlocked")
        busyShow.running = true
        Dispatcher.onLoginFailed(201)
        Dispatcher.onLoginFailed(201)
        compare(busyShow.running, false)
        compare(msgLoginFailedBox.shown, 1, "one failure box at a time")
        compare([msgLoginFailedBox.title, msgLoginFailedBox.content], ["Connect", "Failed to connect to network."])
        compare(mainWindow.agoraLoginStatus, false)
        compare(networkCheckTimer.running, true)
        compare(robot(robotA).status, "offline")

        Dispatcher.onNetworkCheck()
        compare(tolvoHttpAdm.networkChecks, 1)
        Dispatcher.onNetworkStatus(false)
        compare(agoraSigEngine.logins.length, 0, "no login while the network is down")
        Dispatcher.onNetworkStatus(true)
        compare(networkCheckTimer.running, false)
        compare(agoraSigEngine.logins, [[mainWindow.userName, "acme_1"]])
        Dispatcher.onLoginSuccess(1, 0)
        compare(mainWindow.agoraLoginStatus, true)
        compare(mainWindow.userLoginTime, loginTime, "a new login keeps the login time")
    }

    function test_logout_logs_in_again() {
        Dispatcher.onLogouted(102)
        compare(agoraSigEngine.logins.length, 1)
    }

    function test_replaced_session_waits_for_the_operator() {
        gRbts.setProperty(0, "status", "unlocked")
        Dispatcher.onLogouted(103)
        compare(agoraSigEngine.logins.length, 0)
        compare(conflictMsgBox.shown, 1)
        compare(conflictMsgBox.content, "This account has logged in throughh another device")
        compare(mainWindow.agoraLoginStatus, false)
        compare(robot(robotA).status, "offline")
    }

    function emotionsReply(id, result) {
        return document("response_other_apk_command", { "id": id, "account": robotA, "business": "get_all_emotions",
                                                        "package_name": "com.ravodevor.tolvo.qa", "result": result,
                                                        "file_url": "https://cdn.tolvo.test/qa.json" })
    }

    function startFetch() {
        Dispatcher.startTalkFetch(robotA, "CONNECT1")
        Dispatcher.onMessageInstantReceive(robotA, 1, document("response_connect_robot",
            { "id": "CONNECT1", "account": robotA, "result": "success" }))
        var request = agoraSigEngine.sent[0].document
        compare(request.content.business, "get_all_emotions")
        compare(request.content.language, "en")
        return request.content.id
    }

    function test_local_talk_fetch_data() {
        return [
            { tag: "success", result: "success", box: "", download: true },
            { tag: "inner error", result: "fail_inner_error", box: "Failed to get Q&A data" },
            { tag: "empty", result: "empty", box: "There is no Q&A on this robot" },
            { tag: "downloading", result: "downloading", box: "The robot is synchronizing data, please try again later" },
            { tag: "uploading", result: "uploading", box: "The robot is uploading data, please try again later" },
        ]
    }

    function test_local_talk_fetch(data) {
        var emotionsId = startFetch()
        compare(talkDownloadTimer.running, true)
        Dispatcher.onMessageInstantReceive(robotA, 1, emotionsReply("OTHER", data.result))
        compare(agoraSigEngine.sent.length, 1, "a reply to another request is not the fetch's")
        Dispatcher.onMessageInstantReceive(robotA, 1, emotionsReply(emotionsId, data.result))
        compare(agoraSigEngine.sent[1].document.title, "request_disconnect_robot", "always disconnects")
        if (data.download) {
            compare(tolvoHttpAdm.downloads.length, 1)
            compare(tolvoHttpAdm.downloads[0][1], "https://cdn.tolvo.test/qa.json")
            compare(mainWindow.talkDownloadId, tolvoHttpAdm.downloads[0][0])
            compare(mainWindow.talkDownloadPath, "/tmp/TempData/qa.json")
            compare(mainWindow.emotionProgressing, true)
        } else {
            compare([tolvoMsgBox.title, tolvoMsgBox.content], ["Getting local Q&A", data.box])
            compare(mainWindow.emotionProgressing, false)
            compare(talkDownloadTimer.running, false)
        }
    }

    function test_local_talk_fetch_refused_and_timed_out() {
        Dispatcher.startTalkFetch(robotA, "CONNECT1")
        Dispatcher.onMessageInstantReceive(robotA, 1, document("response_connect_robot",
            { "id": "CONNECT1", "account": robotA, "result": "fail_locked" }))
        compare([tolvoMsgBox.title, tolvoMsgBox.content], ["Getting local Q&A", "Unable to connect the robot"])
        compare(agoraSigEngine.sent.length, 0)

        startFetch()
        Dispatcher.onTalkDownloadTimeout()
        compare(tolvoMsgBox.content, "communacation timeout")
        compare(talkFinishSpy.count, 1)
        compare(mainWindow.emotionProgressing, false)
    }

    function test_network_error_ends_the_fetch() {
        startFetch()
        Dispatcher.onNetworkError("Host unreachable")
        compare(agoraSigEngine.sent[1].document.title, "request_disconnect_robot")
        compare(mainWindow.talkFetchSn, "")
        compare(toastBox.text, "Network error")
    }
}
