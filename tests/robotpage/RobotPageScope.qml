import QtQuick 2.15
import "qrc:/ui/common"
import "qrc:/ui/common/Dispatcher.js" as Dispatcher
import "qrc:/ui/common/LocalDb.js" as LocalDb

// The scope the robot page's screens live in within the console: the main
// window's state and lookups (robot status handling is the real dispatcher),
// a real local database, and recording stand-ins for the signaling engine,
// the application object, the overlay widgets and the robot page itself.
// Screens made by create() see all of it, as they see main.qml's.
Item {
    id: scope
    width: 1380
    height: 748

    readonly property var window: mainWindow
    readonly property var engine: agoraSigEngine
    readonly property var robots: gRbts
    readonly property var app: tolvoApp
    readonly property var msgBox: tolvoMsgBox
    readonly property var warnBox: tolvoWarnBox
    readonly property var toast: toastBox
    readonly property var busy: busyShow
    readonly property var page: robotPage
    readonly property var speakers: tolvoSpeakers
    readonly property var langs: tolvoLangs
    readonly property var constants: tolvoConstant

    readonly property string me: "PC_0123456789ABCDEF0123456789ABCDEF"

    function create(file, properties) {
        var component = Qt.createComponent("qrc:/ui/robotpage/" + file)
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return null
        }
        var values = { "width": stage.width, "height": stage.height }
        for (var key in properties)
            values[key] = properties[key]
        return component.createObject(stage, values)
    }

    // A fresh start: the stored robots are gone, nothing sent, nothing shown.
    function reset() {
        LocalDb.transaction(mainWindow.localStorage, function (tx) { tx.executeSql("DELETE FROM robot") })
        gRbts.clear()
        tolvoSpeakers.clear()
        tolvoLangs.clear()
        csReceivedList.clear()
        agoraSigEngine.sent = []
        agoraSigEngine.descriptions = {}
        tolvoApp.online = true
        tolvoApp.camera = false
        mainWindow.tolvoSn = ""
        mainWindow.tolvoStatus = ""
        mainWindow.tolvoName = ""
        mainWindow.tolvoHasBattery = true
        mainWindow.tolvoHardwareVersion = tolvoConstant.robot_hardversion_all
        mainWindow.softwareVersion = tolvoConstant.robot_hardversion_all
        mainWindow.currentConnectedSn = ""
        mainWindow.tolvoSpeaker = ""
        mainWindow.tolvoLang = "CN"
        mainWindow.tolvoVolume = 7
        mainWindow.tolvoSpeed = 0.2
        mainWindow.armsMotionEnabled = true
        mainWindow.chassisMotionEnabled = true
        for (var box of [tolvoMsgBox, tolvoWarnBox]) {
            box.visible = false
            box.title = ""
            box.content = ""
            box.userData = undefined
        }
        toastBox.type = ""
        toastBox.text = ""
        busyShow.running = false
        busyShow.tip = ""
        robotPage.bindings = []
        robotPage.windows = []
        robotPage.locations = []
        robotPage.powerOffs = []
    }

    // A robot as it is after start-up, stored and listed.
    function addRobot(sn, values) {
        var row = { "sn": sn, "name": "Robot " + sn.substring(sn.length - 4), "hardware_version": "tolvo",
                    "has_battery": 1, "msg_encrypt": 0, "cloud": "qiniu" }
        for (var key in values)
            row[key] = values[key]
        LocalDb.transaction(mainWindow.localStorage, function (tx) {
            tx.executeSql("INSERT INTO robot (sn, name, hardware_version, has_battery, msg_encrypt, cloud, speed) "
                          + "VALUES (?, ?, ?, ?, ?, ?, ?)",
                          [sn, row.name, row.hardware_version, row.has_battery, row.msg_encrypt, row.cloud,
                           row.speed === undefined ? 0.2 : row.speed])
        })
        var entry = Dispatcher.robotEntry(row)
        if (values && values.status !== undefined) {
            entry.status = values.status
            entry.sortIndicator = Dispatcher.sortIndicatorOf(values.status)
        }
        if (values && values.agoraRtcUUid !== undefined)
            entry.agoraRtcUUid = values.agoraRtcUUid
        gRbts.append(entry)
    }

    function select(sn) {
        mainWindow.tolvoSn = sn
    }

    function robotRows(sn) {
        var rows = []
        LocalDb.transaction(mainWindow.localStorage, function (tx) {
            var result = tx.executeSql("SELECT * FROM robot WHERE sn = ?", [sn])
            for (var i = 0; i < result.rows.length; ++i)
                rows.push(result.rows.item(i))
        })
        return rows
    }

    function robot(sn) {
        var i = Dispatcher.indexOfRobot(sn)
        return i < 0 ? null : gRbts.get(i)
    }

    // A robot's message to the console.
    function reply(account, title, content) {
        agoraSigEngine.messageInstantReceive(account, 1, JSON.stringify({ "title": title, "content": content }))
    }
    function broadcast(account, title, content) {
        agoraSigEngine.messageChannelReceive("acme_1", account, 1, JSON.stringify({ "title": title, "content": content }))
    }

    // What was sent, as [account, title(, business)] for comparing.
    function sentSummary() {
        return agoraSigEngine.sent.map(function (m) {
            var summary = [m.account, m.document.title]
            if (m.document.content.business !== undefined)
                summary.push(m.document.content.business)
            return summary
        })
    }
    function lastSent(title, business) {
        for (var i = agoraSigEngine.sent.length - 1; i >= 0; --i) {
            var m = agoraSigEngine.sent[i]
            if (m.document.title === title && (business === undefined || m.document.content.business === business))
                return m
        }
        return null
    }

    Item {
        id: mainWindow
        property string userName: scope.me
        property string userCompany: "acme_1"
        property double userLoginTime: 1700000000000
        property string tolvoSn: ""
        property string tolvoName: ""
        property string tolvoStatus: ""
        property string currentConnectedSn: ""
        property string tolvoSpeaker: ""
        property string tolvoLang: "CN"
        property int tolvoVolume: 7
        property real tolvoSpeed: 0.2
        property bool tolvoHasBattery: true
        property string tolvoHardwareVersion: tolvoConstant.robot_hardversion_all
        property string softwareVersion: tolvoConstant.robot_hardversion_all
        property bool armsMotionEnabled: true
        property bool chassisMotionEnabled: true
        property bool playingMovements: false
        property url robotPageCentreSource: ""
        property var tolvoBusy: busyShow
        property var localStorage: null

        signal sigSoftwareVersionChanged()
        signal sigRobotStatusChanged(var sn)
        signal robotStatus(string sn, string status)
        signal remoteCtrlClosing()

        onSoftwareVersionChanged: sigSoftwareVersionChanged()
        onRobotStatus: Dispatcher.onRobotStatus(sn, status)
        onTolvoSnChanged: {
            var i = Dispatcher.indexOfRobot(tolvoSn)
            if (i >= 0) {
                tolvoHasBattery = gRbts.get(i).has_battery === 1
                tolvoStatus = gRbts.get(i).status
                tolvoName = gRbts.get(i).name
            }
            updateRobotPageByStatus()
        }

        function getMsgEncrypt(sn) { return Dispatcher.getMsgEncrypt(sn) }
        function getRobotCloud(sn) { return Dispatcher.getRobotCloud(sn) }
        function getRobotStatus(sn) { return Dispatcher.getRobotStatus(sn) }
        function getSnHardwareVersion(sn) { return Dispatcher.getSnHardwareVersion(sn) }
        function connectFailedReason(status) { return Dispatcher.connectFailedReason(status) }
        function connectionLostReason(status) { return Dispatcher.connectionLostReason(status) }
        function updateRobotPageByStatus() {
            robotPageCentreSource = tolvoStatus === "offline" || tolvoStatus === "not_bound"
                    ? "qrc:/ui/robotpage/RobotPageOffline.qml" : "qrc:/ui/robotpage/RobotPageCtrl.qml"
        }
        function askUserManagement() {}
        function isRobotWatched(sn) { return false }
        function getLanguageName(language) {
            return { "zh_CN": "Simplified Chinese", "zh_TW": "Traditional Chinese", "en_US": "English",
                     "th_TH": "Thai", "ko_KR": "Korean" }[language] || ""
        }
        function speakerName(value) {
            return { "xiaoyan": "Voice(Female)", "xiaofeng": "Voice(Male)", "xijunm": "Voice(Male)",
                     "Samantha": "Samantha", "Narisa": "Narisa" }[value] || "Voice(Sweet)"
        }
        function updateLangAndSpeakerList(langText, speakerText) {
            for (var i = 0; i < tolvoLangs.count; ++i) {
                if (tolvoLangs.get(i).value === tolvoLang)
                    langText.text = tolvoLangs.get(i).name
            }
            for (var k = 0; k < tolvoSpeakers.count; ++k) {
                if (tolvoSpeakers.get(k).value === tolvoSpeaker)
                    speakerText.text = tolvoSpeakers.get(k).name
            }
        }

        Component.onCompleted: {
            localStorage = LocalDb.open({ "version": tolvoDBAdm.databaseVersion(), "language": "en",
                                          "createUuid": function () { return tolvoApp.createUuid() } }).db
        }
    }

    ListModel { id: gRbts }
    ListModel { id: tolvoSpeakers }
    ListModel { id: tolvoLangs }
    ListModel { id: csReceivedList }
    TolvoConstant { id: tolvoConstant }

    QtObject {
        id: agoraSigEngine
        property var sent: []
        property var descriptions: ({})
        signal messageInstantReceive(string account, int uid, string msg)
        signal messageChannelReceive(string channelID, string account, int uid, string msg)
        signal channelUserLeaved(string account, int uid)
        signal error(string name, int ecode, string desc)
        function messageInstantSend(account, msg, msgID, encrypt) {
            sent.push({ "account": account, "document": JSON.parse(msg), "id": msgID, "encrypt": encrypt })
        }
        function mapMsg(msgID, type) { descriptions[msgID] = type }
    }

    QtObject {
        id: tolvoApp
        property int serial: 0
        property bool online: true
        property bool camera: false
        function createUuid() {
            serial += 1
            return ("0000000000000000000000000000000" + serial.toString(16).toUpperCase()).slice(-32)
        }
        function timestamp() { return String(Date.now()) }
        function isOnline() { return online }
        function hasCamera() { return camera }
    }

    component Box: QtObject {
        property bool visible: false
        property string title
        property string content
        property var userData
        signal ok(var userData)
        function show(title, content, userData) {
            this.title = title
            this.content = content
            this.userData = userData
            visible = true
        }
        function accept() {
            visible = false
            ok(userData)
        }
    }
    Box { id: tolvoMsgBox }
    Box { id: tolvoWarnBox }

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
        property string tip
    }

    // The robot page's operations that the screens call.
    Item {
        id: robotPage
        anchors.fill: parent
        property var bindings: []
        property var windows: []
        property var locations: []
        property var powerOffs: []
        function openBinding(serial) { bindings.push(serial) }
        function openWindow(loader, url, properties, title) { windows.push(String(url)) }
        function openRobotLocation(sn, position) { locations.push(position) }
        function powerOff(sn) { powerOffs.push(sn) }
    }
    QtObject { id: remoteCtrlLoader }
    QtObject { id: csLoader }

    Item {
        id: stage
        anchors.fill: parent
    }
}
