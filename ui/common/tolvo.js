// Requests to robots and to the vendor cloud, and the text helpers of the screens.
//
// Every robot request is one JSON document {"title": ..., "content": {...}} sent
// as an instant message to the robot's account (its serial number). The builders
// read the console's identity from mainWindow, the robot's encryption flag from
// mainWindow.getMsgEncrypt and send through agoraSigEngine; each returns the
// message identifier, which the robot echoes in its reply.

// ---------------------------------------------------------------- envelope

// Written one member per line with four-space indentation and a final line
// feed; member order follows the insertion order of the objects.
function writeDocument(title, content) {
    return JSON.stringify({ "title": title, "content": content }, null, 4) + "\n"
}

// Text from the talk area has been through filterText, so its quotation marks
// are already escaped; undoing that before the JSON escapes gives the same
// document for such text and a valid one for text that skipped the filter.
function operatorText(text) {
    return String(text === undefined || text === null ? "" : text).replace(/\\"/g, "\"")
}

function shouldEncrypt(sn, encrypt) {
    if (encrypt === null || encrypt === undefined)
        return mainWindow.getMsgEncrypt(sn) == 1
    return encrypt === true || encrypt == 1
}

function newId() {
    return tolvoApp.createUuid()
}

function now() {
    return parseInt(tolvoApp.timestamp(), 10)
}

function account() {
    return mainWindow.userName
}

function send(sn, title, content, encrypted, description) {
    var document = writeDocument(title, content)
    if (description !== undefined)
        agoraSigEngine.mapMsg(content.id, description)
    agoraSigEngine.messageInstantSend(sn, document, content.id, encrypted)
    return content.id
}

// The three members most requests begin with.
function common(id) {
    return { "id": id, "timestamp": now(), "account": account() }
}

function withMembers(content, members) {
    for (var name in members)
        content[name] = members[name]
    return content
}

// A plain request: the common members, then the given ones.
function sendCommon(sn, title, members, encrypt, description) {
    var encrypted = shouldEncrypt(sn, encrypt)
    return send(sn, title, withMembers(common(newId()), members), encrypted, description)
}

// Arrays and list models both reach the builders; robots get plain arrays.
function toArray(list) {
    if (list === undefined || list === null)
        return []
    if (Array.isArray(list))
        return list
    var items = []
    if (list.count !== undefined) {
        for (var i = 0; i < list.count; ++i)
            items.push(list.get(i))
    } else if (list.length !== undefined) {
        for (var j = 0; j < list.length; ++j)
            items.push(list[j])
    }
    return items
}

function nameOf(item) {
    return typeof item === "object" && item !== null ? String(item.name) : String(item)
}

// ---------------------------------------------------------------- exclusive media

function stopSpeech(sn) { jsonRequestStopTts(sn) }
function stopFace(sn) { jsonRequestStopFace(sn) }
function stopBehaviour(sn) { jsonRequestStopBehaviou(sn) }
function stopMusic(sn) { jsonRequestStopMusic(sn) }
function stopDance(sn) { jsonRequestStopDance(sn) }
function stopVideo(sn) { jsonRequestStopVideo(sn) }

// Only one kind of media plays at a time: each player first stops the others,
// each stop making its own encryption choice.
function stopOtherMedia(sn, own) {
    var order = own === "video"
            ? [stopSpeech, stopFace, stopBehaviour, stopDance, stopMusic]
            : [stopSpeech, stopFace, stopBehaviour, stopMusic, stopDance, stopVideo]
    var ownStop = { "speech": stopSpeech, "face": stopFace, "behaviour": stopBehaviour,
                    "music": stopMusic, "dance": stopDance, "video": stopVideo }[own]
    for (var i = 0; i < order.length; ++i) {
        if (order[i] !== ownStop)
            order[i](sn)
    }
}

// ---------------------------------------------------------------- robot requests

function jsonRequestRobotStatus(sn, encrypt) {
    return sendCommon(sn, "request_robot_status", {}, encrypt,
                      qsTr("get robot status ") + tolvoTranslator.emptyString)
}

// Always plain: the answer tells whether the robot wants enciphered messages.
function jsonRequestTestIsGdpr(sn, encrypt) {
    return sendCommon(sn, "request_robot_status", {}, false,
                      qsTr("get robot status ") + tolvoTranslator.emptyString)
}

function jsonRequestBoundRobot(sn, pwd, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var content = { "id": newId(), "timestamp": now(), "pwd": String(pwd), "room_no": mainWindow.userCompany,
                    "cloud": mainWindow.getRobotCloud(sn), "account": account() }
    return send(sn, "request_bound_robot", content, encrypted,
                qsTr("Get the Bounded robot ") + tolvoTranslator.emptyString)
}

function jsonRequestConnectRobot(sn, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var content = { "id": newId(), "timestamp": now(), "room_no": mainWindow.userCompany,
                    "cloud": mainWindow.getRobotCloud(sn), "account": account() }
    return send(sn, "request_connect_robot", content, encrypted,
                qsTr("Get the connected robot ") + tolvoTranslator.emptyString)
}

function jsonRequestDisconnectRobot(sn, encrypt) {
    if (!sn)
        return ""
    return sendCommon(sn, "request_disconnect_robot", {}, encrypt,
                      qsTr("disconnect robot ") + tolvoTranslator.emptyString)
}

function jsonRequestResetRobot(sn, encrypt) {
    var id = sendCommon(sn, "request_reset_robot", {}, encrypt)
    mainWindow.playingMovements = false
    return id
}

function jsonRequestPowerControl(sn, encrypt) {
    return sendCommon(sn, "request_power_control", { "action": "power_off" }, encrypt)
}

function jsonRequestVideo(sn, action, room, encrypt) {
    return sendCommon(sn, "request_video", { "action": String(action), "room": String(room) }, encrypt,
                      qsTr("get video ") + tolvoTranslator.emptyString)
}

function jsonRequestMonitor(sn, action, room, encrypt) {
    return sendCommon(sn, "request_monitor", { "room": String(room), "action": String(action) }, encrypt)
}

// The robot's call is answered under its own identifier and time stamp.
function jsonRequestControlVideo(sn, timestamp, action, id, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var stamp = /^\d+$/.test(String(timestamp)) ? parseInt(timestamp, 10) : timestamp
    var content = { "id": String(id), "timestamp": stamp, "account": account(), "action": String(action) }
    return send(sn, "request_control_video", content, encrypted,
                qsTr("Control video operation ") + tolvoTranslator.emptyString)
}

function jsonResponseControlerStatus(sn, id, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var content = { "id": String(id), "timestamp": now(), "account": account(), "result": "online" }
    return send(sn, "response_controler_status", content, encrypted)
}

function jsonRequestEyeControl(sn, direction, encrypt) {
    return sendCommon(sn, "request_eye_control", { "direction": String(direction) }, encrypt)
}

function jsonRequestRobotExercise(sn, rightSpeed, upSpeed, encrypt) {
    return sendCommon(sn, "request_robot_exercise", { "v_right": Number(rightSpeed), "v_up": Number(upSpeed) },
                      encrypt)
}

function jsonRequestPlayTts(sn, text, mode, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "speech")
    var content = withMembers(common(id), { "text": operatorText(text), "mode": String(mode) })
    return send(sn, "request_play_tts", content, encrypted)
}

function jsonRequestStopTts(sn, encrypt) {
    return sendCommon(sn, "request_play_tts", { "text": "", "mode": "stop" }, encrypt)
}

function jsonRequestPlayFace(sn, face, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "face")
    return send(sn, "request_play_face", withMembers(common(id), { "action": String(face) }), encrypted)
}

// A face ends by itself; stopping it sends nothing.
function jsonRequestStopFace(sn, encrypt) {
    return newId()
}

function jsonRequestPlayBehavior(sn, led, txt, txt_dely_time, face, actions, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "behaviour")
    var content = withMembers(common(id), { "led_color": Number(led) })
    var speech = operatorText(txt)
    if (speech !== "")
        content["txt"] = speech
    content["txt_dely_time"] = Number(txt_dely_time)
    content["face"] = String(face === undefined || face === null ? "" : face)
    content["action_list"] = toArray(actions).filter(function (action) {
        return action !== undefined && action !== null
    }).map(nameOf).filter(function (name) {
        return name !== ""
    })
    var sent = send(sn, "request_play_behavior", content, encrypted)
    mainWindow.playingMovements = true
    return sent
}

function jsonRequestStopBehaviou(sn, encrypt) {
    var id = sendCommon(sn, "request_play_behavior",
                        { "led_color": 0, "txt": "", "txt_dely_time": 10, "face": "", "action": "stop",
                          "action_list": [] }, encrypt)
    mainWindow.playingMovements = false
    return id
}

function jsonRequestDanceList(sn, encrypt) {
    return sendCommon(sn, "request_dance_list", {}, encrypt,
                      qsTr("get dance list ") + tolvoTranslator.emptyString)
}

function jsonRequestPlayDance(sn, action, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "dance")
    var sent = send(sn, "request_play_dance", withMembers(common(id), { "action": String(action) }), encrypted,
                    qsTr("Start dancing ") + tolvoTranslator.emptyString)
    mainWindow.playingMovements = true
    return sent
}

function jsonRequestStopDance(sn, encrypt) {
    var id = sendCommon(sn, "request_stop_dance", {}, encrypt,
                        qsTr("Stop dancing ") + tolvoTranslator.emptyString)
    mainWindow.playingMovements = false
    return id
}

function jsonRequestMusicList(sn, encrypt) {
    return sendCommon(sn, "request_music_list", {}, encrypt,
                      qsTr("get music list") + tolvoTranslator.emptyString)
}

function jsonRequestPlayMusic(sn, playList, playMode, exeTime, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "music")
    var content = withMembers(common(id), { "action": "play", "mode": String(playMode),
                                            "music_list": toArray(playList).map(nameOf),
                                            "exe_time": String(exeTime) })
    return send(sn, "request_play_music", content, encrypted,
                qsTr("play music") + tolvoTranslator.emptyString)
}

// The music controls carry "action" before "account".
function sendMusicControl(sn, action, encrypt, description) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var content = { "id": newId(), "timestamp": now(), "action": action, "account": account() }
    return send(sn, "request_play_music", content, encrypted, description)
}

function jsonRequestStopMusic(sn, encrypt) {
    return sendMusicControl(sn, "stop", encrypt, qsTr("Stop playing music ") + tolvoTranslator.emptyString)
}

function jsonRequestPauseMusic(sn, encrypt) {
    return sendMusicControl(sn, "pause", encrypt, qsTr("Pause ") + tolvoTranslator.emptyString)
}

function jsonRequestResumeMusic(sn, encrypt) {
    return sendMusicControl(sn, "resume", encrypt, qsTr("Restart playing music ") + tolvoTranslator.emptyString)
}

function jsonRequestVideoList(sn, encrypt) {
    return sendCommon(sn, "request_video_list", {}, encrypt,
                      qsTr("get video list ") + tolvoTranslator.emptyString)
}

function jsonRequestPlayVideo(sn, playList, playMode, exeTime, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var id = newId()
    stopOtherMedia(sn, "video")
    var content = withMembers(common(id), { "action": "play", "mode": String(playMode),
                                            "video_list": toArray(playList).map(nameOf),
                                            "exe_time": String(exeTime) })
    return send(sn, "request_play_video", content, encrypted,
                qsTr("play video ") + tolvoTranslator.emptyString)
}

function jsonRequestStopVideo(sn, encrypt) {
    return sendCommon(sn, "request_play_video", { "action": "stop" }, encrypt,
                      qsTr("Stop playing video ") + tolvoTranslator.emptyString)
}

function jsonRequestPauseVideo(sn, encrypt) {
    return sendCommon(sn, "request_play_video", { "action": "pause" }, encrypt,
                      qsTr("Pause ") + tolvoTranslator.emptyString)
}

function jsonRequestResumeVideo(sn, encrypt) {
    return sendCommon(sn, "request_play_video", { "action": "resume" }, encrypt,
                      qsTr("Restart playing video") + tolvoTranslator.emptyString)
}

function jsonRequestChangeVolume(sn, volume, encrypt) {
    return sendCommon(sn, "request_change_volume", { "volume": String(volume) }, encrypt,
                      qsTr("change volume ") + tolvoTranslator.emptyString)
}

function jsonRequestRobotCurSpeaker(sn, encrypt) {
    return sendCommon(sn, "request_robot_cur_speaker", {}, encrypt)
}

function jsonRequestRobotSpeakerList(sn, encrypt) {
    return sendCommon(sn, "request_robot_speaker_list", {}, encrypt)
}

function jsonRequestChangeSpeaker(sn, speaker, encrypt) {
    return sendCommon(sn, "request_change_speaker", { "speaker": String(speaker) }, encrypt)
}

// The robot's storage folder of a file, by its lower-cased suffix.
function transportFileType(fileName) {
    var dot = String(fileName).lastIndexOf(".")
    var suffix = dot < 0 ? "" : String(fileName).substring(dot + 1).toLowerCase()
    if (suffix === "mp3")
        return "Music"
    if (["mp4", "avi", "wmv", "mov"].indexOf(suffix) >= 0)
        return "Movies"
    if (["jpg", "png", "bmp", "jpeg"].indexOf(suffix) >= 0)
        return "Pictures"
    if (suffix === "map")
        return "Maps"
    return ""
}

function jsonRequestTransport(sn, file_list, id, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var files = toArray(file_list).map(function (file) {
        return { "file_type": String(file.file_type ? file.file_type : transportFileType(file.file_name)),
                 "file_name": String(file.file_name), "file_url": String(file.file_url) }
    })
    var content = { "id": String(id), "timestamp": now(), "account": account(), "file_list": files }
    return send(sn, "request_transport", content, encrypted)
}

// ---------------------------------------------------------------- robot applications

var packageSettings = "com.ravodevor.settings"
var packagePower = "com.ravodevor.tolvopowersettings"
var packageMap = "com.ravodevor.tolvo.map"
var packageTroubles = "com.ravodevor.tolvorosexceptionstats"
var packageUser = "com.ravodevor.tolvo.user"
var packageTimer = "com.ravodevor.tolvo.timer"
var packageAdvert = "com.ravodevor.tolvo.advert"
var packageQa = "com.ravodevor.tolvo.qa"

// `members` come after "room_no" in the order given; most begin with
// "package_name" and "business", a few the other way round.
function sendApkCommand(sn, id, members, encrypt) {
    var encrypted = shouldEncrypt(sn, encrypt)
    var content = withMembers(common(id), { "room_no": mainWindow.userCompany })
    return send(sn, "request_other_apk_command", withMembers(content, members), encrypted)
}

function apkCommand(sn, packageName, business, extra, encrypt) {
    return sendApkCommand(sn, newId(), withMembers({ "package_name": packageName, "business": business },
                                                   extra), encrypt)
}

var withoutConnect = { "need_connected": "false" }

function jsonRequestLanguageList(sn, encrypt) {
    return apkCommand(sn, packageSettings, "get_language", {}, encrypt)
}

function jsonRequestChangeLanguage(sn, lang, country, encrypt) {
    return apkCommand(sn, packageSettings, "set_language", { "language": String(lang), "country": String(country) },
                      encrypt)
}

function jsonRequestGetMotionStatus(sn, encrypt) {
    return apkCommand(sn, packageSettings, "get_motion_setting", {}, encrypt)
}

function jsonRequestSetMotionStatus(sn, armsStatus, chassisStatus, encrypt) {
    return apkCommand(sn, packageSettings, "set_motion_setting",
                      { "set_hand_motion_state": String(armsStatus === true || armsStatus === "true"),
                        "set_chassis_motion_state": String(chassisStatus === true || chassisStatus === "true") },
                      encrypt)
}

function jsonGoToCharge(sn, business, encrypt) {
    return apkCommand(sn, packagePower, String(business), {}, encrypt)
}

function josnGetBatteryInfo(sn, encrypt) {
    return apkCommand(sn, packagePower, "get_battery_info", {}, encrypt)
}

function jsonRequestSubscribeChargeFaultWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packagePower, "subscribe_charge_fault", withoutConnect, encrypt)
}

function jsonRequestUnsubscribeChargeFaultWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packagePower, "unsubscribe_charge_fault", withoutConnect, encrypt)
}

function jsonRequestRobotPosition(sn, encrypt) {
    return apkCommand(sn, packageMap, "get_position", {}, encrypt)
}

function jsonRequestStartNavigation(sn, mapName, markName, encrypt) {
    return apkCommand(sn, packageMap, "start_navigate", { "map_name": String(mapName), "point_name": String(markName) },
                      encrypt)
}

function jsonRequestStopNavigation(sn, encrypt) {
    return apkCommand(sn, packageMap, "stop_navigate", {}, encrypt)
}

function jsonRequestCurMapWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageMap, "get_curr_map", withoutConnect, encrypt)
}

function jsonRequestSubscribePositionWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageMap, "subscribe_position", withoutConnect, encrypt)
}

function jsonRequestUnsubscribePositionWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageMap, "unsubscribe_position", withoutConnect, encrypt)
}

function numberOr(value, fallback) {
    var number = Number(value)
    return value === undefined || value === null || value === "" || isNaN(number) ? fallback : number
}

function textOf(value) {
    return value === undefined || value === null ? "" : String(value)
}

// One map of "map_list", members in the order robots read them.
function mapListEntry(map) {
    return { "map_name": textOf(map.map_name), "map_type": numberOr(map.map_type, 1),
             "modify_time": numberOr(map.modify_time, 0), "map_original_url": textOf(map.map_original_url),
             "map_modify_url": textOf(map.map_modify_url), "map_data_url": textOf(map.map_data_url),
             "resolution": numberOr(map.resolution, 0), "rail_mode": textOf(map.rail_mode),
             "bmp_x": numberOr(map.bmp_x, 0), "bmp_y": numberOr(map.bmp_y, 0), "bmp_w": numberOr(map.bmp_w, 0),
             "bmp_h": numberOr(map.bmp_h, 0), "display_w": numberOr(map.display_w, 0),
             "display_h": numberOr(map.display_h, 0) }
}

function jsonRequestSyncMap(sn, map_list, id, encrypt) {
    var maps = Array.isArray(map_list) || (map_list && map_list.count !== undefined) ? toArray(map_list)
                                                                                      : [map_list]
    return sendApkCommand(sn, String(id), { "package_name": packageMap, "business": "set_map",
                                            "map_list": maps.map(mapListEntry) }, encrypt)
}

function jsonRequestGetTroublesWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageTroubles, "get_troubles", withoutConnect, encrypt)
}

function jsonRequestSubscribeTroubleWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageTroubles, "subscribe_trouble", withoutConnect, encrypt)
}

function jsonRequestUnsubscribeTroubleWithoutConnect(sn, encrypt) {
    return apkCommand(sn, packageTroubles, "unsubscribe_trouble", withoutConnect, encrypt)
}

function jsonRequestGetUserEnable(sn, encrypt) {
    return sendApkCommand(sn, newId(), { "business": "get_version_info", "package_name": packageUser }, encrypt)
}

function josnRequestGetAllUsers(sn, encrypt) {
    return apkCommand(sn, packageUser, "get_all_users", {}, encrypt)
}

function josnRequestSyncUser(sn, key, name, title, gender, status, note, face_info, encrypt) {
    var faces = toArray(face_info).map(function (face) {
        return { "face_url": textOf(face.face_url), "face_feature": textOf(face.face_feature) }
    })
    var user = { "id": textOf(key), "name": textOf(name), "title": textOf(title), "gender": numberOr(gender, 0),
                 "status": numberOr(status, 0), "note": textOf(note), "face_info": faces }
    return apkCommand(sn, packageUser, "set_user", { "user": user }, encrypt)
}

function jsonRequestSetGreets(sn, fileUrl, id, encrypt) {
    return sendApkCommand(sn, String(id), { "business": "set_greets", "package_name": packageUser,
                                            "fileUrl": String(fileUrl) }, encrypt)
}

function jsonRequestSetTimer(sn, fileUrl, id, encrypt) {
    return sendApkCommand(sn, String(id), { "business": "set_timer", "package_name": packageTimer,
                                            "fileUrl": String(fileUrl) }, encrypt)
}

function jsonRequestSetAd(sn, fileUrl, id, encrypt) {
    return sendApkCommand(sn, String(id), { "business": "set_ad", "package_name": packageAdvert,
                                            "fileUrl": String(fileUrl) }, encrypt)
}

function jsonRequestGetEmotions(sn, language, encrypt) {
    return apkCommand(sn, packageQa, "get_all_emotions", { "language": String(language) }, encrypt)
}

function jsonRequestSetEmotions(sn, language, fileUrl, id, encrypt) {
    return sendApkCommand(sn, String(id), { "package_name": packageQa, "business": "set_emotions",
                                            "language": String(language), "file_url": String(fileUrl) },
                          encrypt)
}

// ---------------------------------------------------------------- vendor cloud (REST)

function jsonRequestVerifyCompany(serialNum, companyName, encrypt) {
    var id = newId()
    var body = JSON.stringify({ "enterpriseNum": String(companyName), "serialNum": String(serialNum) }, null, 4)
    tolvoHttpAdm.putHttpMessage(id, mainWindow.orvHostRoot + "/robot", body + "\n")
    return id
}

function jsonRequestGetChargeInfo(md5) {
    var id = newId()
    tolvoHttpAdm.getHttpMessage(id, mainWindow.orvHostRoot + "/cs/charge-stubs/" + encodeURIComponent(md5), md5)
    return id
}

function jsonRequestSetChargeStatus(chargeID, status) {
    var id = newId()
    tolvoHttpAdm.putHttpMessage(id, mainWindow.orvHostRoot + "/cs/charge-stubs/status?" + "id="
                                + encodeURIComponent(chargeID) + "&status=" + encodeURIComponent(status), "")
    return id
}

function jsonRequestUploadChargeInfo(md5, posList) {
    var id = newId()
    var stubs = toArray(posList).filter(function (pos) {
        return pos.point_type === "charge_position"
    }).map(function (pos) {
        return { "md5": String(md5), "name": textOf(pos.point_name), "orientate": textOf(pos.theta),
                 "x": textOf(pos.map_x), "y": textOf(pos.map_y) }
    })
    var body = JSON.stringify({ "md5": String(md5), "stubs": stubs }, null, 4) + "\n"
    tolvoHttpAdm.postHttpMessage(id, mainWindow.orvHostRoot + "/cs/charge-stubs/saveStubs", body)
    return id
}

// ---------------------------------------------------------------- helpers of the screens

function downloadFile(remoteUrl) {
    var id = newId()
    tolvoHttpAdm.downloadFile(id, remoteUrl)
    return id
}

// Makes operator text safe to place between quotation marks in a document.
function filterText(text) {
    return replaceLineBreak(text).replace(/"/g, "\\\"")
}

// The same for text shown on screen, where quotation marks stay as they are.
function replaceLineBreak(text) {
    return String(text === undefined || text === null ? "" : text).replace(/[\r\n]/g, "").trim().replace(/\\/g, "")
}

function containsJsonIllegalChar(text) {
    return String(text).indexOf("\\")
}

function containsSpecialCharactor(text) {
    var found = String(text).match(/[~`!#$%^&*+=:;"',.?|\/\\(){}\[\]@]+/)
    return found ? found[0] : ""
}

function containsDigitalNumber(text) {
    var found = String(text).match(/[0-9]+/)
    return found ? found[0] : ""
}

function parseObject(json) {
    try {
        var object = JSON.parse(json)
        return object !== null && typeof object === "object" && !Array.isArray(object) ? object : null
    } catch (e) {
        return null
    }
}

function getJsonField(json, name) {
    var object = parseObject(json)
    if (object === null || !object.hasOwnProperty(name))
        return ""
    return object[name]
}

// Text that is not a JSON object comes back unchanged.
function updateJsonField(json, name, value) {
    var object = parseObject(json)
    if (object === null)
        return json
    if (object.hasOwnProperty(name))
        object[name] = value
    return JSON.stringify(object, null, 4)
}

// Whole hours and the minutes left over of a duration in milliseconds.
function getFormatTime(ms) {
    var total = Number(ms)
    if (!(total > 0))
        return { "hours": 0, "minutes": 0 }
    var minutes = Math.floor(total / 60000)
    return { "hours": Math.floor(minutes / 60), "minutes": minutes % 60 }
}

function formatInt(value) {
    return Number(value) < 10 ? "0" + value : String(value)
}
