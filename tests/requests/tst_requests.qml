import QtQuick 2.15
import QtTest 1.15
import "../../ui/common/tolvo.js" as Tolvo

// The request builders against a signaling engine that records what it is given.
TestCase {
    id: testCase
    name: "Requests"

    readonly property string plainRobot: "TolvoA01B00aa11bb22cc"
    readonly property string cipherRobot: "TolvoA01B0000000000e1"
    readonly property string unknownRobot: "TolvoA01B999999999999"

    QtObject {
        id: mainWindow
        property string userName: "PC_0123456789ABCDEF0123456789ABCDEF"
        property string userCompany: "acme_1"
        property string orvHostRoot: "https://rest.tolvo.test/tolvo-rest"
        property bool playingMovements: false
        property var encryptLookups: []
        function getMsgEncrypt(sn) {
            encryptLookups.push(sn)
            if (sn === testCase.cipherRobot)
                return 1
            return sn === testCase.plainRobot ? 0 : ""
        }
        function getRobotCloud(sn) {
            return sn === testCase.plainRobot ? "aliyun" : ""
        }
    }

    QtObject {
        id: agoraSigEngine
        property var sent: []
        property var descriptions: ({})
        function messageInstantSend(account, msg, msgID, encrypt) {
            sent.push({ "account": account, "msg": msg, "id": msgID, "encrypt": encrypt })
        }
        function mapMsg(msgID, type) {
            descriptions[msgID] = type
        }
    }

    QtObject {
        id: tolvoHttpAdm
        property var calls: []
        function putHttpMessage(id, url, message) { calls.push({ "verb": "PUT", "id": id, "url": url, "body": message }) }
        function getHttpMessage(id, url, message) { calls.push({ "verb": "GET", "id": id, "url": url, "body": message }) }
        function postHttpMessage(id, url, message) { calls.push({ "verb": "POST", "id": id, "url": url, "body": message }) }
        function downloadFile(id, url) { calls.push({ "verb": "DOWNLOAD", "id": id, "url": url }) }
    }

    QtObject {
        id: tolvoApp
        property int serial: 0
        function createUuid() {
            serial += 1
            var hex = serial.toString(16).toUpperCase()
            return "00000000000000000000000000000000".substring(hex.length) + hex
        }
        function timestamp() { return "1700000000123" }
    }

    QtObject {
        id: tolvoTranslator
        property string emptyString: ""
    }

    function init() {
        agoraSigEngine.sent = []
        agoraSigEngine.descriptions = {}
        tolvoHttpAdm.calls = []
        mainWindow.encryptLookups = []
        mainWindow.playingMovements = false
    }

    function lastSent() {
        verify(agoraSigEngine.sent.length > 0, "a message was sent")
        return agoraSigEngine.sent[agoraSigEngine.sent.length - 1]
    }

    // Parses a sent document and checks that it has exactly the layout the
    // builders promise: four-space indentation, one member per line, final LF.
    function parsed(message) {
        var document = JSON.parse(message.msg)
        compare(message.msg, JSON.stringify(document, null, 4) + "\n", "layout")
        compare(Object.keys(document), ["title", "content"])
        return document
    }

    readonly property var common: ["id", "timestamp", "account"]
    function withCommon(extra) { return common.concat(extra) }
    readonly property var apk: ["id", "timestamp", "account", "room_no", "package_name", "business"]

    function test_documents_data() {
        var sn = plainRobot
        var map = { "map_name": "lobby", "map_original_url": "OSS:a.map", "map_modify_url": "OSS:b.png",
                    "map_data_url": "OSS:c.json", "resolution": 0.05, "rail_mode": "off", "bmp_x": -1.5,
                    "bmp_y": 2, "bmp_w": 400, "bmp_h": 300, "display_w": 800, "display_h": 600 }
        return [
            { tag: "robot status", call: () => Tolvo.jsonRequestRobotStatus(sn), title: "request_robot_status",
              members: common, description: "get robot status " },
            { tag: "encryption test", call: () => Tolvo.jsonRequestTestIsGdpr(sn), title: "request_robot_status",
              members: common, description: "get robot status " },
            { tag: "bind", call: () => Tolvo.jsonRequestBoundRobot(sn, "secret"), title: "request_bound_robot",
              members: ["id", "timestamp", "pwd", "room_no", "cloud", "account"],
              description: "Get the Bounded robot " },
            { tag: "connect", call: () => Tolvo.jsonRequestConnectRobot(sn), title: "request_connect_robot",
              members: ["id", "timestamp", "room_no", "cloud", "account"], description: "Get the connected robot " },
            { tag: "disconnect", call: () => Tolvo.jsonRequestDisconnectRobot(sn), title: "request_disconnect_robot",
              members: common, description: "disconnect robot " },
            { tag: "reset", call: () => Tolvo.jsonRequestResetRobot(sn), title: "request_reset_robot",
              members: common },
            { tag: "power", call: () => Tolvo.jsonRequestPowerControl(sn), title: "request_power_control",
              members: withCommon(["action"]), values: { "action": "power_off" } },
            { tag: "video", call: () => Tolvo.jsonRequestVideo(sn, "start", "room1"), title: "request_video",
              members: withCommon(["action", "room"]), description: "get video " },
            { tag: "monitor", call: () => Tolvo.jsonRequestMonitor(sn, "display", "room1"), title: "request_monitor",
              members: withCommon(["room", "action"]) },
            { tag: "control video", call: () => Tolvo.jsonRequestControlVideo(sn, "1699999999999", "start", "CALL1"),
              title: "request_control_video", members: ["id", "timestamp", "account", "action"],
              values: { "id": "CALL1", "timestamp": 1699999999999 }, description: "Control video operation " },
            { tag: "controller status", call: () => Tolvo.jsonResponseControlerStatus(sn, "ASK1"),
              title: "response_controler_status", members: withCommon(["result"]),
              values: { "id": "ASK1", "result": "online" } },
            { tag: "eye", call: () => Tolvo.jsonRequestEyeControl(sn, "up"), title: "request_eye_control",
              members: withCommon(["direction"]) },
            { tag: "exercise", call: () => Tolvo.jsonRequestRobotExercise(sn, -0.25, 0.5),
              title: "request_robot_exercise", members: withCommon(["v_right", "v_up"]),
              values: { "v_right": -0.25, "v_up": 0.5 } },
            { tag: "tts", call: () => Tolvo.jsonRequestPlayTts(sn, "hello", "no_recycle"), title: "request_play_tts",
              members: withCommon(["text", "mode"]) },
            { tag: "tts stop", call: () => Tolvo.jsonRequestStopTts(sn), title: "request_play_tts",
              members: withCommon(["text", "mode"]), values: { "text": "", "mode": "stop" } },
            { tag: "face", call: () => Tolvo.jsonRequestPlayFace(sn, "smile"), title: "request_play_face",
              members: withCommon(["action"]) },
            { tag: "behaviour", call: () => Tolvo.jsonRequestPlayBehavior(sn, 3, "hi", 100, "smile", ["wave"]),
              title: "request_play_behavior",
              members: withCommon(["led_color", "txt", "txt_dely_time", "face", "action_list"]) },
            { tag: "behaviour stop", call: () => Tolvo.jsonRequestStopBehaviou(sn), title: "request_play_behavior",
              members: withCommon(["led_color", "txt", "txt_dely_time", "face", "action", "action_list"]),
              values: { "led_color": 0, "txt": "", "txt_dely_time": 10, "face": "", "action": "stop",
                        "action_list": [] } },
            { tag: "dance list", call: () => Tolvo.jsonRequestDanceList(sn), title: "request_dance_list",
              members: common, description: "get dance list " },
            { tag: "dance", call: () => Tolvo.jsonRequestPlayDance(sn, "waltz"), title: "request_play_dance",
              members: withCommon(["action"]), description: "Start dancing " },
            { tag: "dance stop", call: () => Tolvo.jsonRequestStopDance(sn), title: "request_stop_dance",
              members: common, description: "Stop dancing " },
            { tag: "music list", call: () => Tolvo.jsonRequestMusicList(sn), title: "request_music_list",
              members: common, description: "get music list" },
            { tag: "music", call: () => Tolvo.jsonRequestPlayMusic(sn, ["a.mp3", "b.mp3"], "recycle", "now"),
              title: "request_play_music", members: withCommon(["action", "mode", "music_list", "exe_time"]),
              values: { "action": "play", "music_list": ["a.mp3", "b.mp3"] }, description: "play music" },
            { tag: "music stop", call: () => Tolvo.jsonRequestStopMusic(sn), title: "request_play_music",
              members: ["id", "timestamp", "action", "account"], description: "Stop playing music " },
            { tag: "music pause", call: () => Tolvo.jsonRequestPauseMusic(sn), title: "request_play_music",
              members: ["id", "timestamp", "action", "account"], values: { "action": "pause" }, description: "Pause " },
            { tag: "music resume", call: () => Tolvo.jsonRequestResumeMusic(sn), title: "request_play_music",
              members: ["id", "timestamp", "action", "account"], values: { "action": "resume" },
              description: "Restart playing music " },
            { tag: "video list", call: () => Tolvo.jsonRequestVideoList(sn), title: "request_video_list",
              members: common, description: "get video list " },
            { tag: "play video", call: () => Tolvo.jsonRequestPlayVideo(sn, [{ "name": "a.mp4" }], "no_recycle", "next_time"),
              title: "request_play_video", members: withCommon(["action", "mode", "video_list", "exe_time"]),
              values: { "video_list": ["a.mp4"], "exe_time": "next_time" }, description: "play video " },
            { tag: "video stop", call: () => Tolvo.jsonRequestStopVideo(sn), title: "request_play_video",
              members: withCommon(["action"]), values: { "action": "stop" }, description: "Stop playing video " },
            { tag: "video pause", call: () => Tolvo.jsonRequestPauseVideo(sn), title: "request_play_video",
              members: withCommon(["action"]), values: { "action": "pause" }, description: "Pause " },
            { tag: "video resume", call: () => Tolvo.jsonRequestResumeVideo(sn), title: "request_play_video",
              members: withCommon(["action"]), values: { "action": "resume" }, description: "Restart playing video" },
            { tag: "volume", call: () => Tolvo.jsonRequestChangeVolume(sn, 7), title: "request_change_volume",
              members: withCommon(["volume"]), values: { "volume": "7" }, description: "change volume " },
            { tag: "current voice", call: () => Tolvo.jsonRequestRobotCurSpeaker(sn), title: "request_robot_cur_speaker",
              members: common },
            { tag: "voices", call: () => Tolvo.jsonRequestRobotSpeakerList(sn), title: "request_robot_speaker_list",
              members: common },
            { tag: "change voice", call: () => Tolvo.jsonRequestChangeSpeaker(sn, "xiaoyan"),
              title: "request_change_speaker", members: withCommon(["speaker"]) },
            { tag: "transport", call: () => Tolvo.jsonRequestTransport(sn, [{ "file_name": "song.MP3", "file_url": "OSS:x.MP3" },
                                                                          { "file_name": "x.bin", "file_type": "Maps", "file_url": "u" }], "SYNC1"),
              title: "request_transport", members: withCommon(["file_list"]),
              values: { "id": "SYNC1", "file_list": [{ "file_type": "Music", "file_name": "song.MP3", "file_url": "OSS:x.MP3" },
                                                     { "file_type": "Maps", "file_name": "x.bin", "file_url": "u" }] } },
            { tag: "languages", call: () => Tolvo.jsonRequestLanguageList(sn), title: "request_other_apk_command",
              members: apk, values: { "room_no": "acme_1", "package_name": "com.ravodevor.settings", "business": "get_language" } },
            { tag: "set language", call: () => Tolvo.jsonRequestChangeLanguage(sn, "zh", "CN"),
              title: "request_other_apk_command", members: apk.concat(["language", "country"]) },
            { tag: "get motion", call: () => Tolvo.jsonRequestGetMotionStatus(sn), title: "request_other_apk_command",
              members: apk, values: { "business": "get_motion_setting" } },
            { tag: "set motion", call: () => Tolvo.jsonRequestSetMotionStatus(sn, true, false),
              title: "request_other_apk_command", members: apk.concat(["set_hand_motion_state", "set_chassis_motion_state"]),
              values: { "set_hand_motion_state": "true", "set_chassis_motion_state": "false" } },
            { tag: "charge", call: () => Tolvo.jsonGoToCharge(sn, "go_to_charge"), title: "request_other_apk_command",
              members: apk, values: { "package_name": "com.ravodevor.tolvopowersettings", "business": "go_to_charge" } },
            { tag: "battery", call: () => Tolvo.josnGetBatteryInfo(sn), title: "request_other_apk_command",
              members: apk, values: { "business": "get_battery_info" } },
            { tag: "charge fault sub", call: () => Tolvo.jsonRequestSubscribeChargeFaultWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]),
              values: { "business": "subscribe_charge_fault", "need_connected": "false" } },
            { tag: "charge fault unsub", call: () => Tolvo.jsonRequestUnsubscribeChargeFaultWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]),
              values: { "business": "unsubscribe_charge_fault" } },
            { tag: "position", call: () => Tolvo.jsonRequestRobotPosition(sn), title: "request_other_apk_command",
              members: apk, values: { "package_name": "com.ravodevor.tolvo.map", "business": "get_position" } },
            { tag: "navigate", call: () => Tolvo.jsonRequestStartNavigation(sn, "lobby", "desk"),
              title: "request_other_apk_command", members: apk.concat(["map_name", "point_name"]) },
            { tag: "stop navigate", call: () => Tolvo.jsonRequestStopNavigation(sn), title: "request_other_apk_command",
              members: apk, values: { "business": "stop_navigate" } },
            { tag: "current map", call: () => Tolvo.jsonRequestCurMapWithoutConnect(sn), title: "request_other_apk_command",
              members: apk.concat(["need_connected"]), values: { "business": "get_curr_map" } },
            { tag: "position sub", call: () => Tolvo.jsonRequestSubscribePositionWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]) },
            { tag: "position unsub", call: () => Tolvo.jsonRequestUnsubscribePositionWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]) },
            { tag: "map sync", call: () => Tolvo.jsonRequestSyncMap(sn, [map], "MAP1"), title: "request_other_apk_command",
              members: apk.concat(["map_list"]),
              values: { "id": "MAP1", "business": "set_map",
                        "map_list": [{ "map_name": "lobby", "map_type": 1, "modify_time": 0, "map_original_url": "OSS:a.map",
                                       "map_modify_url": "OSS:b.png", "map_data_url": "OSS:c.json", "resolution": 0.05,
                                       "rail_mode": "off", "bmp_x": -1.5, "bmp_y": 2, "bmp_w": 400, "bmp_h": 300,
                                       "display_w": 800, "display_h": 600 }] } },
            { tag: "troubles", call: () => Tolvo.jsonRequestGetTroublesWithoutConnect(sn), title: "request_other_apk_command",
              members: apk.concat(["need_connected"]),
              values: { "package_name": "com.ravodevor.tolvorosexceptionstats", "business": "get_troubles" } },
            { tag: "trouble sub", call: () => Tolvo.jsonRequestSubscribeTroubleWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]) },
            { tag: "trouble unsub", call: () => Tolvo.jsonRequestUnsubscribeTroubleWithoutConnect(sn),
              title: "request_other_apk_command", members: apk.concat(["need_connected"]) },
            { tag: "user enable", call: () => Tolvo.jsonRequestGetUserEnable(sn), title: "request_other_apk_command",
              members: ["id", "timestamp", "account", "room_no", "business", "package_name"],
              values: { "business": "get_version_info", "package_name": "com.ravodevor.tolvo.user" } },
            { tag: "all users", call: () => Tolvo.josnRequestGetAllUsers(sn), title: "request_other_apk_command",
              members: apk, values: { "business": "get_all_users" } },
            { tag: "sync user", call: () => Tolvo.josnRequestSyncUser(sn, "K1", "Ann", "Ms", 1, 4, "note",
                                                                      [{ "face_url": "OSS:f.jpg", "face_feature": "xyz" }]),
              title: "request_other_apk_command", members: apk.concat(["user"]),
              values: { "user": { "id": "K1", "name": "Ann", "title": "Ms", "gender": 1, "status": 4, "note": "note",
                                  "face_info": [{ "face_url": "OSS:f.jpg", "face_feature": "xyz" }] } } },
            { tag: "greets", call: () => Tolvo.jsonRequestSetGreets(sn, "OSS:g.json", "G1"), title: "request_other_apk_command",
              members: ["id", "timestamp", "account", "room_no", "business", "package_name", "fileUrl"],
              values: { "id": "G1", "business": "set_greets", "package_name": "com.ravodevor.tolvo.user" } },
            { tag: "timer", call: () => Tolvo.jsonRequestSetTimer(sn, "OSS:t.json", "T1"), title: "request_other_apk_command",
              members: ["id", "timestamp", "account", "room_no", "business", "package_name", "fileUrl"],
              values: { "id": "T1", "package_name": "com.ravodevor.tolvo.timer" } },
            { tag: "ad", call: () => Tolvo.jsonRequestSetAd(sn, "OSS:a.json", "A1"), title: "request_other_apk_command",
              members: ["id", "timestamp", "account", "room_no", "business", "package_name", "fileUrl"],
              values: { "id": "A1", "package_name": "com.ravodevor.tolvo.advert" } },
            { tag: "get emotions", call: () => Tolvo.jsonRequestGetEmotions(sn, "zh_CN"), title: "request_other_apk_command",
              members: apk.concat(["language"]), values: { "package_name": "com.ravodevor.tolvo.qa" } },
            { tag: "set emotions", call: () => Tolvo.jsonRequestSetEmotions(sn, "en", "OSS:q.json", "Q1"),
              title: "request_other_apk_command", members: apk.concat(["language", "file_url"]),
              values: { "id": "Q1", "business": "set_emotions" } },
        ]
    }

    function test_documents(data) {
        var id = data.call()
        var message = lastSent()
        var document = parsed(message)
        compare(document.title, data.title)
        compare(Object.keys(document.content), data.members)
        compare(document.content.id, id, "the builder returns the identifier it sent")
        compare(message.id, id)
        compare(message.account, plainRobot)
        compare(message.encrypt, false)
        if (document.content.account !== undefined)
            compare(document.content.account, mainWindow.userName)
        if (document.content.timestamp !== undefined && !(data.values && data.values.timestamp))
            compare(document.content.timestamp, 1700000000123)
        for (var name in data.values)
            compare(document.content[name], data.values[name], name)
        compare(agoraSigEngine.descriptions[id], data.description)
    }

    function test_behaviour_skips_empty_actions_and_text() {
        Tolvo.jsonRequestPlayBehavior(plainRobot, 2, "", 0, "happy", ["a", "", "b", ""])
        var content = parsed(lastSent()).content
        compare(content.action_list, ["a", "b"])
        verify(!content.hasOwnProperty("txt"), "no txt member for an empty text")
        compare(Object.keys(content), withCommon(["led_color", "txt_dely_time", "face", "action_list"]))
    }

    function test_encryption_follows_the_robot_flag() {
        Tolvo.jsonRequestRobotStatus(cipherRobot)
        compare(lastSent().encrypt, true)
        compare(mainWindow.encryptLookups, [cipherRobot])

        Tolvo.jsonRequestRobotStatus(cipherRobot, false)
        compare(lastSent().encrypt, false, "encrypt false sends plain")

        Tolvo.jsonRequestRobotStatus(plainRobot, true)
        compare(lastSent().encrypt, true, "encrypt true enciphers")

        Tolvo.jsonRequestRobotStatus(unknownRobot)
        compare(lastSent().encrypt, false, "a robot not in the list gets plain messages")

        Tolvo.jsonRequestTestIsGdpr(cipherRobot, true)
        compare(lastSent().encrypt, false, "the encryption test is always plain")
    }

    function test_disconnect_without_serial_sends_nothing() {
        compare(Tolvo.jsonRequestDisconnectRobot(""), "")
        compare(agoraSigEngine.sent.length, 0)
        compare(Object.keys(agoraSigEngine.descriptions).length, 0)
    }

    function summary(message) {
        var document = JSON.parse(message.msg)
        var c = document.content
        var what = document.title + (c.action !== undefined ? ":" + c.action : "") + (c.mode !== undefined ? ":" + c.mode : "")
        return what + (message.encrypt ? " (enciphered)" : "")
    }

    function test_exclusive_media_stop_order_data() {
        return [
            { tag: "speech", call: sn => Tolvo.jsonRequestPlayTts(sn, "hi", "no_recycle", false),
              sequence: ["request_play_behavior:stop", "request_play_music:stop", "request_stop_dance",
                         "request_play_video:stop", "request_play_tts:no_recycle"] },
            { tag: "face", call: sn => Tolvo.jsonRequestPlayFace(sn, "smile", false),
              sequence: ["request_play_tts:stop", "request_play_behavior:stop", "request_play_music:stop",
                         "request_stop_dance", "request_play_video:stop", "request_play_face:smile"] },
            { tag: "behaviour", call: sn => Tolvo.jsonRequestPlayBehavior(sn, 1, "x", 0, "", [], false),
              sequence: ["request_play_tts:stop", "request_play_music:stop", "request_stop_dance",
                         "request_play_video:stop", "request_play_behavior"] },
            { tag: "music", call: sn => Tolvo.jsonRequestPlayMusic(sn, ["a"], "recycle", "now", false),
              sequence: ["request_play_tts:stop", "request_play_behavior:stop", "request_stop_dance",
                         "request_play_video:stop", "request_play_music:play:recycle"] },
            { tag: "dance", call: sn => Tolvo.jsonRequestPlayDance(sn, "waltz", false),
              sequence: ["request_play_tts:stop", "request_play_behavior:stop", "request_play_music:stop",
                         "request_play_video:stop", "request_play_dance:waltz"] },
            { tag: "video", call: sn => Tolvo.jsonRequestPlayVideo(sn, ["a"], "recycle", "now", false),
              sequence: ["request_play_tts:stop", "request_play_behavior:stop", "request_stop_dance",
                         "request_play_music:stop", "request_play_video:play:recycle"] },
        ]
    }

    // Each stop makes its own encryption choice, whatever the player was given.
    function test_exclusive_media_stop_order(data) {
        data.call(cipherRobot)
        var sent = agoraSigEngine.sent.map(summary)
        var expected = data.sequence.map(function (s, i) {
            return s + (i < data.sequence.length - 1 ? " (enciphered)" : "")
        })
        compare(sent, expected)
        agoraSigEngine.sent.forEach(function (m) { compare(m.account, cipherRobot); parsed(m) })
    }

    function test_movement_flag() {
        Tolvo.jsonRequestPlayBehavior(plainRobot, 1, "", 0, "", ["wave"])
        compare(mainWindow.playingMovements, true, "behaviour sets the flag")
        Tolvo.jsonRequestStopBehaviou(plainRobot)
        compare(mainWindow.playingMovements, false)
        Tolvo.jsonRequestPlayDance(plainRobot, "waltz")
        compare(mainWindow.playingMovements, true, "dance sets the flag")
        Tolvo.jsonRequestPlayTts(plainRobot, "x", "no_recycle")
        compare(mainWindow.playingMovements, false, "speech stops the dance")
        Tolvo.jsonRequestPlayDance(plainRobot, "waltz")
        Tolvo.jsonRequestResetRobot(plainRobot)
        compare(mainWindow.playingMovements, false, "reset clears the flag")
    }

    function test_quoted_speech_reaches_the_robot_intact() {
        Tolvo.jsonRequestPlayTts(plainRobot, Tolvo.filterText("  say \"hi\"\r\n"), "no_recycle")
        compare(parsed(lastSent()).content.text, "say \"hi\"")
        compare(lastSent().msg.indexOf("\"text\": \"say \\\"hi\\\"\"") >= 0, true, "written as filtered")

        Tolvo.jsonRequestPlayBehavior(plainRobot, 1, Tolvo.filterText("a \"b\"\tc"), 0, "", [])
        compare(parsed(lastSent()).content.txt, "a \"b\"\tc")
    }

    function test_bind_carries_company_and_cloud() {
        Tolvo.jsonRequestBoundRobot(plainRobot, "pw\"1")
        var content = parsed(lastSent()).content
        compare(content.pwd, "pw\"1")
        compare(content.room_no, "acme_1")
        compare(content.cloud, "aliyun")
        Tolvo.jsonRequestConnectRobot(unknownRobot)
        compare(parsed(lastSent()).content.cloud, "", "empty cloud for a robot not in the list")
    }

    function test_rest_builders() {
        var id = Tolvo.jsonRequestVerifyCompany("acme_1", "acme_1")
        var call = tolvoHttpAdm.calls[0]
        compare(call.verb, "PUT")
        compare(call.id, id)
        compare(call.url, "https://rest.tolvo.test/tolvo-rest/robot")
        compare(Object.keys(JSON.parse(call.body)), ["enterpriseNum", "serialNum"])

        Tolvo.jsonRequestGetChargeInfo("0123abcd")
        compare(tolvoHttpAdm.calls[1].verb, "GET")
        compare(tolvoHttpAdm.calls[1].url, "https://rest.tolvo.test/tolvo-rest/cs/charge-stubs/0123abcd")

        Tolvo.jsonRequestSetChargeStatus(17, 0)
        compare(tolvoHttpAdm.calls[2].url, "https://rest.tolvo.test/tolvo-rest/cs/charge-stubs/status?id=17&status=0")
        compare(tolvoHttpAdm.calls[2].body, "")

        Tolvo.jsonRequestUploadChargeInfo("m5", [
            { "point_type": "charge_position", "point_name": "dock", "theta": 1.5, "map_x": 10, "map_y": -2 },
            { "point_type": "normal", "point_name": "desk", "theta": 0, "map_x": 1, "map_y": 1 }])
        var upload = tolvoHttpAdm.calls[3]
        compare(upload.verb, "POST")
        compare(upload.url, "https://rest.tolvo.test/tolvo-rest/cs/charge-stubs/saveStubs")
        compare(JSON.parse(upload.body), { "md5": "m5", "stubs": [{ "md5": "m5", "name": "dock", "orientate": "1.5",
                                                                    "x": "10", "y": "-2" }] })
        compare(Object.keys(JSON.parse(upload.body).stubs[0]), ["md5", "name", "orientate", "x", "y"])

        var download = Tolvo.downloadFile("https://cdn.tolvo.test/a.json")
        compare(tolvoHttpAdm.calls[4], { "verb": "DOWNLOAD", "id": download, "url": "https://cdn.tolvo.test/a.json" })
        compare(agoraSigEngine.sent.length, 0, "REST builders send no robot message")
    }

    function test_text_helpers_data() {
        return [
            { tag: "filter", value: Tolvo.filterText("  a\\b \"c\"\r\n"), expected: "ab \\\"c\\\"" },
            { tag: "line breaks", value: Tolvo.replaceLineBreak(" x\ny\\ \"z\" "), expected: "xy \"z\"" },
            { tag: "backslash at", value: Tolvo.containsJsonIllegalChar("ab\\c"), expected: 2 },
            { tag: "no backslash", value: Tolvo.containsJsonIllegalChar("abc"), expected: -1 },
            { tag: "special run", value: Tolvo.containsSpecialCharactor("ab#$c@"), expected: "#$" },
            { tag: "at sign", value: Tolvo.containsSpecialCharactor("mail@x"), expected: "@" },
            { tag: "no special", value: Tolvo.containsSpecialCharactor("abc_12 中文"), expected: "" },
            { tag: "digits", value: Tolvo.containsDigitalNumber("ab12c3"), expected: "12" },
            { tag: "no digits", value: Tolvo.containsDigitalNumber("abc"), expected: "" },
            { tag: "field", value: Tolvo.getJsonField("{\"HotLine\": \"400\"}", "HotLine"), expected: "400" },
            { tag: "absent field", value: Tolvo.getJsonField("{\"a\": 1}", "b"), expected: "" },
            { tag: "not json", value: Tolvo.getJsonField("oops", "b"), expected: "" },
            { tag: "update", value: Tolvo.updateJsonField("{\"a\":1,\"b\":2}", "a", "x"),
              expected: "{\n    \"a\": \"x\",\n    \"b\": 2\n}" },
            { tag: "update absent", value: Tolvo.updateJsonField("{\"a\":1}", "z", 3), expected: "{\n    \"a\": 1\n}" },
            { tag: "time", value: Tolvo.getFormatTime(3 * 3600000 + 25 * 60000 + 59000), expected: { "hours": 3, "minutes": 25 } },
            { tag: "negative time", value: Tolvo.getFormatTime(-5), expected: { "hours": 0, "minutes": 0 } },
            { tag: "int below ten", value: Tolvo.formatInt(7), expected: "07" },
            { tag: "int ten", value: Tolvo.formatInt(10), expected: "10" },
        ]
    }

    function test_text_helpers(data) {
        compare(data.value, data.expected)
    }
}
