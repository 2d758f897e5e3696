// What the main window does with the robots' messages, channel presence and the
// state of the messaging login: the robot list gRbts with its link states, the
// pending calls for help, the local Q&A fetch, and the operator texts of the
// robots' status codes and of undeliverable messages.
//
// Imported by main.qml; runs in its scope (mainWindow, gRbts, csReceivedList,
// the overlay widgets and timers, agoraSigEngine, tolvoHttpAdm, tolvoApp).
.import "tolvo.js" as Tolvo

// ---------------------------------------------------------------- the robot list

var knownHardware = ["tolvo", "tolvo1s", "tolvo1c"]
var busyStates = ["upgrading", "emergency_stop", "chassis_emergency_stop", "e_skin"]

function normalisedHardware(value) {
    var lower = String(value === undefined || value === null ? "" : value).toLowerCase()
    return knownHardware.indexOf(lower) >= 0 ? lower : "tolvo"
}

// "true..." counts as a battery; so does a JSON true.
function batteryFlag(value) {
    return String(value).indexOf("true") === 0 ? 1 : 0
}

function sortIndicatorOf(status) {
    if (status === "unlocked")
        return 0
    if (status === "locked_by_you")
        return 1
    if (status === "locked" || busyStates.indexOf(status) >= 0)
        return 2
    if (status === "not_bound")
        return 3
    return 4
}

// One gRbts entry from a robot table row; columns never written are null.
function robotEntry(row) {
    function or(value, fallback) { return value === undefined || value === null ? fallback : value }
    var cloud = or(row.cloud, "")
    return {
        "sn": String(row.sn),
        "name": String(or(row.name, "")),
        "status": "offline",
        "user_list": [],
        "agoraRtcUUid": 0,
        "hardware_version": normalisedHardware(row.hardware_version),
        "has_battery": Number(or(row.has_battery, 1)),
        "user_enable_online": Number(or(row.user_enable_online, 0)),
        "language": "zh",
        "country": "CN",
        "msg_encrypt": Number(or(row.msg_encrypt, 0)),
        "cloud": cloud === "aliyun" ? "aliyun" : "qiniu",
        "languageList": [
            { "value": "CN", "lang": "zh", "name": qsTr("Simplified Chinese") + tolvoTranslator.emptyString,
              "checked": true },
            { "value": "US", "lang": "en", "name": qsTr("English") + tolvoTranslator.emptyString, "checked": false }
        ],
        "sortIndicator": 4
    }
}

function indexOfRobot(sn) {
    for (var i = 0; i < gRbts.count; ++i) {
        if (gRbts.get(i).sn === sn)
            return i
    }
    return -1
}

function getMsgEncrypt(sn) {
    var i = indexOfRobot(sn)
    if (i < 0) {
        console.log("getMsgEncrypt error:", sn)
        return ""
    }
    return gRbts.get(i).msg_encrypt
}

function getRobotCloud(sn) {
    var i = indexOfRobot(sn)
    if (i < 0) {
        console.log("getRobotCloud error:", sn)
        return ""
    }
    return gRbts.get(i).cloud
}

function getSnHardwareVersion(sn) {
    var i = indexOfRobot(sn)
    return i < 0 ? tolvoConstant.robot_hardversion_1 : gRbts.get(i).hardware_version
}

function getRobotStatus(sn) {
    var i = indexOfRobot(sn)
    return i < 0 ? "offline" : gRbts.get(i).status
}

// Model and battery as robots report them, kept in the list and the table.
function storeHardwareAndBattery(i, content) {
    var sn = gRbts.get(i).sn
    if (content.hardware_version !== undefined) {
        var hardware = normalisedHardware(content.hardware_version)
        gRbts.setProperty(i, "hardware_version", hardware)
        mainWindow.storeRobotValue(sn, "hardware_version", hardware)
        if (sn === mainWindow.tolvoSn)
            mainWindow.tolvoHardwareVersion = hardware
    }
    if (content.battery !== undefined) {
        var battery = batteryFlag(content.battery)
        gRbts.setProperty(i, "has_battery", battery)
        mainWindow.storeRobotValue(sn, "has_battery", battery)
        if (sn === mainWindow.tolvoSn)
            mainWindow.tolvoHasBattery = battery === 1
    }
}

function storeVideoUid(i, content) {
    if (content.agora_video_uuid !== undefined)
        gRbts.setProperty(i, "agoraRtcUUid", Number(content.agora_video_uuid))
}

function busyStatusOf(code, otherwise) {
    var byCode = { "11": "upgrading", "19": "emergency_stop", "102": "chassis_emergency_stop", "24": "e_skin" }
    var status = byCode[String(code)]
    return status === undefined ? otherwise : status
}

// The link state a status document describes, before the rules that differ
// between a direct reply and a channel broadcast.
function statusFrom(i, content, defaultUnlocked) {
    var status = String(content.result)
    if (content.locked_by !== undefined && content.locked_by === mainWindow.userName)
        status = String(content.status) === "24" ? "e_skin" : "locked_by_you"
    if (content.name !== undefined)
        gRbts.setProperty(i, "name", String(content.name))
    if (status === "unlocked" && content.status !== undefined)
        status = busyStatusOf(content.status, defaultUnlocked ? "unlocked" : status)
    if (status === "fail_invalid_data")
        status = "offline"
    else if (status === "fail_not_bound")
        status = "not_bound"
    return status
}

// A robot's answer to request_robot_status. Replies from before the last
// login are stale: only their model and battery are taken.
function handleStatusReply(sn, content) {
    var i = indexOfRobot(sn)
    if (i < 0)
        return
    storeHardwareAndBattery(i, content)
    if (!(Number(content.timestamp) > Number(mainWindow.userLoginTime)))
        return
    storeVideoUid(i, content)
    var status = statusFrom(i, content, true)
    if (status === "fail_is_encrypt_robot")
        status = "not_bound"
    mainWindow.robotStatus(sn, status)
    mainWindow.sigRobotStatusChanged("")
}

// A robot tells the channel its state. A robot that is not bound to this
// company stays so whatever it broadcasts about being free or taken.
function handleStatusBroadcast(sn, content) {
    var i = indexOfRobot(sn)
    if (i < 0)
        return
    var status = statusFrom(i, content, false)
    if ((status === "unlocked" || status === "locked") && gRbts.get(i).status === "not_bound")
        return
    mainWindow.robotStatus(sn, status)
}

// A new link state for one robot (the main window's robotStatus signal).
function onRobotStatus(sn, status) {
    if (status !== "unlocked" && status !== "locked_by_you")
        removePendingCalls(sn, true)
    var i = indexOfRobot(sn)
    if (i < 0)
        return
    if (gRbts.get(i).status !== status) {
        console.log("Dispatcher::onRobotStatus", "sn:", sn, "status:", gRbts.get(i).status, "->", status)
        gRbts.setProperty(i, "status", status)
        mainWindow.sigRobotStatusChanged(sn)
    }
    gRbts.setProperty(i, "sortIndicator", sortIndicatorOf(status))
    if (sn === mainWindow.tolvoSn && mainWindow.tolvoStatus !== status) {
        var cameOnline = mainWindow.tolvoStatus === "offline"
        mainWindow.tolvoStatus = status
        mainWindow.updateRobotPageByStatus()
        if (cameOnline)
            mainWindow.askUserManagement()
    }
    if (status === "offline" && mainWindow.currentConnectedSn === sn)
        mainWindow.currentConnectedSn = ""
    if (busyStates.indexOf(status) >= 0 && mainWindow.currentConnectedSn === sn) {
        if (status !== "e_skin")
            mainWindow.currentConnectedSn = ""
        if (!mainWindow.isRobotWatched(sn)) {
            var code = { "upgrading": "11", "emergency_stop": "19", "chassis_emergency_stop": "102",
                         "e_skin": "24" }[status]
            toastBox.show(tolvoConstant.type_error, connectionLostReason(code))
        }
    }
}

// Every robot offline at once, as when the link to the messaging service fails.
function setAllOffline() {
    for (var i = 0; i < gRbts.count; ++i) {
        gRbts.setProperty(i, "status", "offline")
        gRbts.setProperty(i, "sortIndicator", 4)
    }
    if (mainWindow.tolvoSn !== "" && mainWindow.tolvoStatus !== "offline") {
        mainWindow.tolvoStatus = "offline"
        mainWindow.updateRobotPageByStatus()
    }
    mainWindow.sigRobotStatusChanged("")
}

// ---------------------------------------------------------------- presence

function onChannelUserList(accounts, uids) {
    for (var i = 0; i < gRbts.count; ++i)
        mainWindow.robotStatus(gRbts.get(i).sn, "offline")
    for (var k = 0; k < accounts.length; ++k) {
        var index = indexOfRobot(accounts[k])
        if (index < 0)
            continue
        gRbts.setProperty(index, "agoraRtcUUid", Number(uids[k]))
        Tolvo.jsonRequestRobotStatus(accounts[k])
    }
}

function onChannelUserJoined(account, uid) {
    var i = indexOfRobot(account)
    if (i < 0)
        return
    gRbts.setProperty(i, "agoraRtcUUid", Number(uid))
    Tolvo.jsonRequestRobotStatus(account)
}

// Messages that cannot be delivered, whose failure tells the operator nothing.
var expectedFailures = ({})

// A robot that left is released, so that it comes back free. It is gone, so
// these two messages time out; that is no news for the operator.
function onChannelUserLeaved(account, uid) {
    var i = indexOfRobot(account)
    if (i < 0)
        return
    gRbts.setProperty(i, "agoraRtcUUid", 0)
    expectedFailures[Tolvo.jsonRequestResetRobot(account)] = true
    expectedFailures[Tolvo.jsonRequestDisconnectRobot(account)] = true
    mainWindow.robotStatus(account, "offline")
}

// ---------------------------------------------------------------- messages

// The document of a message, or null for anything that is not one.
function parseMessage(msg) {
    try {
        var document = JSON.parse(msg)
        if (document === null || typeof document !== "object" || document.content === null
                || typeof document.content !== "object")
            return null
        return document
    } catch (e) {
        return null
    }
}

// Instant messages. The sender is the robot's messaging account; it, not the
// document's own "account" member, names the robot.
function onMessageInstantReceive(account, uid, msg) {
    var document = parseMessage(msg)
    if (document === null)
        return
    var content = document.content
    switch (document.title) {
    case "response_robot_status":
        handleStatusReply(account, content)
        break
    case "request_controler_status":
        Tolvo.jsonResponseControlerStatus(account, content.id)
        break
    case "response_disconnect_robot":
        if (content.result === "success" && account === mainWindow.currentConnectedSn) {
            mainWindow.currentConnectedSn = ""
            mainWindow.sigRobotStatusChanged("")
        }
        break
    case "response_connect_robot":
        var i = indexOfRobot(account)
        if (i >= 0) {
            storeHardwareAndBattery(i, content)
            storeVideoUid(i, content)
        }
        if (content.id !== undefined && content.id === mainWindow.talkFetchConnectId
                && account === mainWindow.talkFetchSn)
            continueTalkFetchAfterConnect(account, content)
        break
    case "response_other_apk_command":
        handleApkReply(account, content)
        break
    case "request_call_video":
        handleCallRequest(account, content, false)
        break
    }
}

function onMessageChannelReceive(channelID, account, uid, msg) {
    var document = parseMessage(msg)
    if (document === null)
        return
    if (document.title === "response_robot_status")
        handleStatusBroadcast(account, document.content)
    else if (document.title === "request_call_video")
        handleCallRequest(account, document.content, true)
}

function handleApkReply(account, content) {
    if (content.business === "get_all_emotions") {
        if (content.id !== undefined && content.id === mainWindow.talkFetchEmotionsId
                && account === mainWindow.talkFetchSn)
            continueTalkFetchAfterList(account, content)
    } else if (content.business === "get_version_info" && content.package_name === Tolvo.packageUser) {
        if (content.enable_online === undefined)
            return
        var i = indexOfRobot(account)
        if (i < 0)
            return
        var online = content.enable_online === true || content.enable_online === "true" ? 1 : 0
        gRbts.setProperty(i, "user_enable_online", online)
        mainWindow.storeRobotValue(account, "user_enable_online", online)
        mainWindow.sigRobotUserEditOnlineChanged(account, online)
    }
}

// ---------------------------------------------------------------- calls for help

function hasPendingCall(sn) {
    for (var i = 0; i < csReceivedList.count; ++i) {
        if (csReceivedList.get(i).account === sn)
            return true
    }
    return false
}

// The first pending call of the robot, or all of them.
function removePendingCalls(sn, all) {
    for (var i = 0; i < csReceivedList.count;) {
        if (csReceivedList.get(i).account !== sn) {
            ++i
            continue
        }
        csReceivedList.remove(i)
        if (!all)
            return
    }
}

function handleCallRequest(account, content, fromChannel) {
    if (content.action === "start") {
        var i = indexOfRobot(account)
        if (i < 0 || gRbts.get(i).status === "not_bound" || hasPendingCall(account))
            return
        csReceivedList.append({ "timestamp": String(content.timestamp), "account": account,
                                "room": String(content.room), "id": String(content.id) })
    } else if (content.action === "stop") {
        removePendingCalls(account, fromChannel)
    }
}

// ---------------------------------------------------------------- link supervision

function login() {
    agoraSigEngine.login(mainWindow.userName, mainWindow.userCompany)
}

function onLoginSuccess(uid, fd) {
    busyShow.running = false
    mainWindow.agoraLoginStatus = true
}

function onLoginFailed(ecode) {
    busyShow.running = false
    if (!msgLoginFailedBox.visible)
        msgLoginFailedBox.show(qsTr("Connect") + tolvoTranslator.emptyString,
                               qsTr("Failed to connect to network.") + tolvoTranslator.emptyString)
    mainWindow.agoraLoginStatus = false
    if (!networkCheckTimer.running)
        networkCheckTimer.start()
    endTalkFetch()
    setAllOffline()
}

// Replaced by a login of the same account elsewhere: logging in again at once
// would throw the other console out, and it would do the same in turn, so the
// operator decides.
function onLogouted(ecode) {
    if (ecode === 103) {
        mainWindow.agoraLoginStatus = false
        setAllOffline()
        conflictMsgBox.show(qsTr("Connect") + tolvoTranslator.emptyString, sendFailureReason(103))
        return
    }
    login()
}

function onNetworkCheck() {
    tolvoHttpAdm.checkNetworkStatus()
}

function onNetworkStatus(status) {
    if (status && networkCheckTimer.running) {
        networkCheckTimer.stop()
        login()
    }
}

function onNetworkError(errStr) {
    if (mainWindow.talkFetchSn !== "") {
        var sn = mainWindow.talkFetchSn
        endTalkFetch()
        Tolvo.jsonRequestDisconnectRobot(sn)
    }
    if (!mainWindow.isMapViewShowing())
        toastBox.show(tolvoConstant.type_error, qsTr("Network error") + tolvoTranslator.emptyString)
}

// ---------------------------------------------------------------- undeliverable messages

function sendFailureReason(code) {
    switch (Number(code)) {
    case 100: return qsTr("Logged out for unknown reason.(Please check your network.)") + tolvoTranslator.emptyString
    case 101: return qsTr("User logout") + tolvoTranslator.emptyString
    case 102: return qsTr("Network problem") + tolvoTranslator.emptyString
    case 103: return qsTr("This account has logged in throughh another device") + tolvoTranslator.emptyString
    case 105: return qsTr("Signaling Key out of date") + tolvoTranslator.emptyString
    case 108: return qsTr("Repeated exit") + tolvoTranslator.emptyString
    case 200: return qsTr("Unknown reason") + tolvoTranslator.emptyString
    case 201: return qsTr("Network problem") + tolvoTranslator.emptyString
    case 202: return qsTr("Rejected by server") + tolvoTranslator.emptyString
    case 203: return qsTr("Canceled") + tolvoTranslator.emptyString
    case 300: return qsTr("login failed") + tolvoTranslator.emptyString
    case 400: return qsTr("Message send failed,unknown error") + tolvoTranslator.emptyString
    case 401: return qsTr("Sending message timeout") + tolvoTranslator.emptyString
    case 500: return qsTr("Please check the enterprice account") + tolvoTranslator.emptyString
    case 501: return qsTr("Query channel user numbers timeout") + tolvoTranslator.emptyString
    case 600: return qsTr("Logged out for unknown reason") + tolvoTranslator.emptyString
    case 601: return qsTr("kicked out by the administrator") + tolvoTranslator.emptyString
    case 602: return qsTr("You have not login the enterprise account") + tolvoTranslator.emptyString
    case 603: return qsTr("Get kicked out of the channel when you log out") + tolvoTranslator.emptyString
    case 604: return qsTr("Logged out caused by network problem") + tolvoTranslator.emptyString
    case 700: return qsTr("Call failed") + tolvoTranslator.emptyString
    case 701: return qsTr("Repeated call") + tolvoTranslator.emptyString
    case 702: return qsTr("Network problem") + tolvoTranslator.emptyString
    case 703: return qsTr("The receiver is offline") + tolvoTranslator.emptyString
    case 704: return qsTr("Call timeout") + tolvoTranslator.emptyString
    case 1003: return qsTr("Please login") + tolvoTranslator.emptyString
    case 1004: return qsTr("Failed to call parameter") + tolvoTranslator.emptyString
    }
    return ""
}

function sendFailureText(description, code) {
    var head = description !== "" ? description + "false\n"
                                  : qsTr("failed to send message\n") + tolvoTranslator.emptyString
    var reason = sendFailureReason(code)
    return head + (reason !== "" ? qsTr("Reason:") + tolvoTranslator.emptyString + reason
                                 : qsTr("Reason:unknown") + tolvoTranslator.emptyString)
}

function onMessageSendError(messageID, ecode) {
    var description = agoraSigEngine.getMsgType(messageID)
    agoraSigEngine.removeMsg(messageID)
    var expected = expectedFailures[messageID] === true
    delete expectedFailures[messageID]
    if (Number(ecode) === 0 || expected)
        return
    tolvoMsgBox.show(qsTr("Notice") + tolvoTranslator.emptyString, sendFailureText(description, ecode))
}

// ---------------------------------------------------------------- robot status codes

function busyText(status) {
    switch (String(status)) {
    case "0": return qsTr("The robot is connected by another PC") + tolvoTranslator.emptyString
    case "4": return qsTr("The robot is moving") + tolvoTranslator.emptyString
    case "5": return qsTr("The robot is execting welcome scheme") + tolvoTranslator.emptyString
    case "7": return qsTr("The robot is dancing") + tolvoTranslator.emptyString
    case "8": return qsTr("The robot is visiting the area") + tolvoTranslator.emptyString
    case "9": return qsTr("Connection failed: Robot is charging.") + tolvoTranslator.emptyString
    case "10": return qsTr("The robot is cruising") + tolvoTranslator.emptyString
    case "11": return qsTr("Robot is upgrading, remote connection is disabled.") + tolvoTranslator.emptyString
    case "12": return qsTr("The robot is playing music") + tolvoTranslator.emptyString
    case "13": return qsTr("The robot is playing video") + tolvoTranslator.emptyString
    case "14": return qsTr("The robot is locating") + tolvoTranslator.emptyString
    case "15": return qsTr("Start-up setting is processing on the robot ") + tolvoTranslator.emptyString
    case "16": return qsTr("The robot is playing ads") + tolvoTranslator.emptyString
    case "19": return qsTr("Robot is at emergency stop, remote connection is disabled.") + tolvoTranslator.emptyString
    case "20": return qsTr("The robot is in a video chat") + tolvoTranslator.emptyString
    case "21": return qsTr("The robot is doing self-introduction") + tolvoTranslator.emptyString
    case "22": return qsTr("The robot is chatting") + tolvoTranslator.emptyString
    case "23": return qsTr("Ficial recognition is executing on the robot") + tolvoTranslator.emptyString
    case "102": return qsTr("The chassis at emergency stop, remote connection is disabled") + tolvoTranslator.emptyString
    }
    return ""
}

function unknownStatusText(status) {
    return qsTr("Robot status :%1").arg(status) + tolvoTranslator.emptyString
}

function connectFailedReason(status) {
    var text = String(status) === "24" ? qsTr("E-skin is displayed on the robot") + tolvoTranslator.emptyString
                                       : busyText(status)
    if (text !== "")
        return text
    console.log("connectFailedReason status:", status)
    return unknownStatusText(status)
}

function danceResponceFailedReason(status) {
    var text = String(status) === "24"
            ? qsTr("Triggered electronic skin, unable to perform operation") + tolvoTranslator.emptyString
            : busyText(status)
    if (text !== "")
        return text
    console.log("connectFailedReason status:", status)
    return unknownStatusText(status)
}

function connectionLostReason(status) {
    switch (String(status)) {
    case "11": return qsTr("Robot is upgrading, quit the remote connection") + tolvoTranslator.emptyString
    case "19": return qsTr("Robot is at emergency stop, quit the remote connection.") + tolvoTranslator.emptyString
    case "24": return qsTr("The robot has touched an obstacle, please confirm the environment safety of the robot side then continue the operation") + tolvoTranslator.emptyString
    case "27": return qsTr("The robot is carrying out the laid-off route and will not support the connection.") + tolvoTranslator.emptyString
    case "102": return qsTr("The chassis at emergency stop, quit the remote connection") + tolvoTranslator.emptyString
    }
    console.log("connectionLostReason status:", status)
    return unknownStatusText(status)
}

// ---------------------------------------------------------------- local Q&A fetch

// The robot talk page connects to the robot and hands the identifier over;
// the window follows the fetch from there.
function startTalkFetch(sn, connectId) {
    mainWindow.talkFetchSn = sn
    mainWindow.talkFetchConnectId = connectId
    mainWindow.talkFetchEmotionsId = ""
    mainWindow.emotionProgressing = true
    talkDownloadTimer.restart()
}

function endTalkFetch() {
    talkDownloadTimer.stop()
    mainWindow.talkFetchConnectId = ""
    mainWindow.talkFetchEmotionsId = ""
    mainWindow.talkFetchSn = ""
    mainWindow.talkDownloadId = ""
    mainWindow.emotionProgressing = false
}

function talkFetchTitle() {
    return qsTr("Getting local Q&A") + tolvoTranslator.emptyString
}

function continueTalkFetchAfterConnect(sn, content) {
    if (content.result !== "success") {
        endTalkFetch()
        tolvoMsgBox.show(talkFetchTitle(), qsTr("Unable to connect the robot") + tolvoTranslator.emptyString)
        return
    }
    mainWindow.talkFetchConnectId = ""
    mainWindow.talkFetchEmotionsId = Tolvo.jsonRequestGetEmotions(sn, tolvoTranslator.getLanguage())
    talkDownloadTimer.restart()
}

function continueTalkFetchAfterList(sn, content) {
    talkDownloadTimer.stop()
    mainWindow.talkFetchEmotionsId = ""
    var failures = {
        "fail_inner_error": qsTr("Failed to get Q&A data"),
        "empty": qsTr("There is no Q&A on this robot"),
        "downloading": qsTr("The robot is synchronizing data, please try again later"),
        "uploading": qsTr("The robot is uploading data, please try again later")
    }
    if (content.result === "success") {
        mainWindow.talkDownloadPath = tolvoHttpAdm.getTempFilePath(String(content.file_url))
        mainWindow.talkDownloadId = Tolvo.downloadFile(String(content.file_url))
        talkDownloadTimer.restart()
    } else {
        endTalkFetch()
        var text = failures[content.result]
        if (text !== undefined)
            tolvoMsgBox.show(talkFetchTitle(), text + tolvoTranslator.emptyString)
    }
    Tolvo.jsonRequestDisconnectRobot(sn)
}

function onTalkDownloadTimeout() {
    endTalkFetch()
    mainWindow.loadTalkFinish()
    tolvoMsgBox.show(talkFetchTitle(), qsTr("communacation timeout") + tolvoTranslator.emptyString)
}

function onTalkSyncTimeout() {
    var sn = mainWindow.talkSyncSn
    mainWindow.talkSyncDownloadId = ""
    mainWindow.talkSyncSn = ""
    tolvoMsgBox.show(qsTr("Sync Q&A") + tolvoTranslator.emptyString,
                     qsTr("communacation timeout") + tolvoTranslator.emptyString)
    mainWindow.loadTalkFinishSync(sn, false)
}
