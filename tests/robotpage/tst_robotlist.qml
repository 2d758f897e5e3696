import QtQuick 2.15
import QtTest 1.15

// The robot list: which robots it shows and in what order, their lamps and
// words, selecting a robot with its five-second state check, and deleting.
TestCase {
    id: testCase
    name: "RobotList"
    when: windowShown
    visible: true
    width: 1380
    height: 748

    readonly property string a: "TolvoA01B00aa11bb22c1"
    readonly property string s: "TolvoS01B00aa11bb22c2"
    readonly property string c: "TolvoC01B00aa11bb22c3"
    readonly property string d: "TolvoA01B00aa11bb22c4"

    RobotPageScope { id: scope }

    property var list: null

    function init() {
        scope.reset()
    }
    function cleanup() {
        if (list !== null)
            list.destroy()
        list = null
    }
    function make() {
        list = scope.create("RobotList.qml", { "width": 280, "height": 700 })
        verify(list !== null)
        waitForRendering(list)
        return list
    }
    function view() {
        return findChild(list, "robotListView")
    }
    // The serials as the list shows them, top to bottom.
    function shown() {
        var v = view()
        var model = v.model
        var serials = []
        for (var i = 0; i < model.count; ++i)
            serials.push(model.get(i).sn)
        return serials
    }

    function test_filterAndOrder_data() {
        return [
            { tag: "all models", software: "tolvoall", shown: [d, s, a, c] },
            { tag: "tolvo", software: "tolvo", shown: [d, a] },
            { tag: "tolvo1s", software: "tolvo1s", shown: [s] },
            { tag: "tolvo1c", software: "tolvo1c", shown: [c] },
        ]
    }
    function test_filterAndOrder(data) {
        scope.addRobot(a, { "hardware_version": "tolvo", "status": "offline" })
        scope.addRobot(s, { "hardware_version": "tolvo1s", "status": "locked" })
        scope.addRobot(c, { "hardware_version": "tolvo1c", "status": "offline" })
        scope.addRobot(d, { "hardware_version": "something new", "status": "unlocked" })
        scope.window.softwareVersion = data.software
        make()
        compare(shown(), data.shown)
        compare(list.onlineCount, data.shown.filter(function (sn) { return sn === d || sn === s }).length)
    }

    function test_orderFollowsStatus() {
        for (var sn of [a, s, c, d])
            scope.addRobot(sn, { "status": "offline" })
        make()
        scope.window.robotStatus(c, "unlocked")
        scope.window.robotStatus(d, "locked_by_you")
        scope.window.robotStatus(a, "not_bound")
        scope.window.robotStatus(s, "e_skin")
        compare(shown(), [c, d, s, a])
        compare(list.onlineCount, 4)
        scope.window.robotStatus(c, "offline")
        compare(shown(), [d, s, a, c])
        compare(findChild(list, "robotListSummary").text, "3 of 4 online")
    }

    function test_lampAndWord_data() {
        return [
            { tag: "free", status: "unlocked", lamp: "online", word: "", always: false },
            { tag: "not bound", status: "not_bound", lamp: "online", word: "", always: false },
            { tag: "controlled here", status: "locked_by_you", lamp: "control", word: "in use", always: false },
            { tag: "occupied", status: "locked", lamp: "busy", word: "occupied", always: true },
            { tag: "upgrading", status: "upgrading", lamp: "busy", word: "upgrading", always: true },
            { tag: "emergency stop", status: "emergency_stop", lamp: "busy", word: "emergency stop", always: true },
            { tag: "chassis emergency stop", status: "chassis_emergency_stop", lamp: "busy", word: "emergency stop", always: true },
            { tag: "e-skin", status: "e_skin", lamp: "busy", word: "E-skin", always: true },
            { tag: "offline", status: "offline", lamp: "offline", word: "offline", always: false },
            { tag: "anything else", status: "strange", lamp: "offline", word: "offline", always: false },
        ]
    }
    function test_lampAndWord(data) {
        scope.addRobot(a, { "status": data.status })
        make()
        mouseMove(testCase, 1000, 700)
        var lamp = findChild(list, "robotLamp_" + a)
        var word = findChild(list, "robotWord_" + a)
        compare(lamp.kind, data.lamp)
        compare(word.text, data.word)
        tryCompare(word, "visible", data.always)
        var item = findChild(list, "robotItem_" + a)
        mouseMove(item, 40, item.height / 2)
        tryCompare(word, "visible", data.word !== "")
    }

    function test_encipheredRobotStandsOut() {
        scope.addRobot(a, { "msg_encrypt": 1, "status": "unlocked" })
        scope.addRobot(d, { "msg_encrypt": 0, "status": "unlocked" })
        make()
        compare(findChild(list, "robotName_" + a).font.weight, Font.DemiBold)
        compare(findChild(list, "robotName_" + d).font.weight, Font.Normal)
    }

    function test_selectAsksState() {
        scope.addRobot(a, { "status": "unlocked", "agoraRtcUUid": 7 })
        scope.addRobot(d, { "status": "unlocked", "agoraRtcUUid": 8 })
        make()
        mouseClick(findChild(list, "robotItem_" + d))
        compare(scope.window.tolvoSn, d)
        compare(scope.sentSummary(), [[d, "request_robot_status"]])
        var timer = findChild(list, "statusTimer")
        verify(timer.running)
        // An answer ends the check; silence marks the robot offline.
        scope.reply(d, "response_robot_status", { "id": scope.engine.sent[0].id, "result": "unlocked",
                                                  "timestamp": Date.now() })
        verify(!timer.running)
        mouseClick(findChild(list, "robotItem_" + a))
        verify(timer.running)
        verify(timer.interval > 4900 && timer.interval <= 5000, timer.interval)
        // Five seconds later, without a word from the robot:
        findChild(list, "statusCheck").deadlines[a] = Date.now() - 1
        timer.triggered()
        compare(scope.robot(a).status, "offline")
        verify(!timer.running)
        compare(scope.robot(d).status, "unlocked")
        compare(scope.window.tolvoStatus, "offline")
        compare(String(scope.window.robotPageCentreSource), "qrc:/ui/robotpage/RobotPageOffline.qml")
    }

    function test_broadcastAlsoAnswers() {
        scope.addRobot(a, { "status": "unlocked", "agoraRtcUUid": 7 })
        make()
        list.selectRobot(a)
        scope.broadcast(a, "response_robot_status", { "account": a, "result": "locked" })
        verify(!findChild(list, "statusTimer").running)
    }

    function test_selectRobotOutsideTheChannel() {
        scope.addRobot(a, { "status": "offline", "agoraRtcUUid": 0 })
        make()
        list.selectRobot(a)
        compare(scope.window.tolvoSn, a)
        compare(scope.engine.sent.length, 0)
        verify(!findChild(list, "statusTimer").running)
    }

    function test_selectionStaysAmongShown() {
        scope.addRobot(a, { "hardware_version": "tolvo" })
        scope.addRobot(s, { "hardware_version": "tolvo1s" })
        scope.addRobot(d, { "hardware_version": "tolvo" })
        scope.select(d)
        make()
        compare(scope.window.tolvoSn, d)
        scope.window.softwareVersion = "tolvo1s"
        tryCompare(scope.window, "tolvoSn", s)
        scope.window.softwareVersion = "tolvo"
        tryCompare(scope.window, "tolvoSn", a)
        scope.window.softwareVersion = "tolvo1c"
        tryCompare(scope.window, "tolvoSn", "")
    }

    function test_deleteRobot() {
        scope.addRobot(a, {})
        scope.addRobot(d, {})
        scope.select(d)
        make()
        var item = findChild(list, "robotItem_" + d)
        mouseClick(item, 40, item.height / 2, Qt.RightButton)
        var entry = findChild(list, "robotMenuDelete")
        tryVerify(function () { return entry.visible })
        mouseClick(entry)
        compare([scope.warnBox.title, scope.warnBox.content], ["Delete robot", "Confirm to deletion of robot " + d + "?"])
        scope.warnBox.accept()
        compare(scope.robots.count, 1)
        compare(scope.robotRows(d).length, 0)
        compare(scope.robotRows(a).length, 1)
        compare(scope.window.tolvoSn, "")
        compare([scope.toast.type, scope.toast.text], ["Info", "Delete the robot successfully."])
        compare(scope.engine.sent.length, 0)
    }

    // The window finds a robot by the row it last saw it in; rows move when
    // a robot before it is deleted.
    function test_robotsAreFoundAfterADeletion() {
        scope.addRobot(a, { "status": "unlocked" })
        scope.addRobot(d, { "status": "unlocked" })
        make()
        scope.window.robotStatus(d, "locked")
        compare(scope.robots.get(1).status, "locked")
        list.deleteRobot(a)
        scope.window.robotStatus(d, "e_skin")
        compare(scope.robots.count, 1)
        compare(scope.robots.get(0).sn, d)
        compare(scope.robots.get(0).status, "e_skin")
        compare(scope.window.getRobotStatus(a), "offline")
        scope.addRobot(a, { "status": "unlocked" })
        scope.window.robotStatus(a, "not_bound")
        compare(scope.robots.get(1).status, "not_bound")
        compare(scope.robots.get(0).status, "e_skin")
    }

    function test_deleteRefusedUnderControl() {
        scope.addRobot(a, { "status": "locked_by_you" })
        make()
        list.askDeletion(a)
        compare(scope.warnBox.visible, false)
        compare([scope.msgBox.title, scope.msgBox.content],
                ["Delete robot", "The robot is under control. Please exit control first."])
        list.deleteRobot(a)
        compare(scope.robots.count, 1)
    }

    function test_otherAnswersOfTheWarningAreNotDeletions() {
        scope.addRobot(a, {})
        make()
        scope.warnBox.show("Center-control", "Exit?", { "page": 1 })
        scope.warnBox.accept()
        compare(scope.robots.count, 1)
    }

    function test_emptyList() {
        make()
        verify(findChild(list, "robotListEmpty").visible)
        var linked = signalSpy.createObject(testCase, { "target": list, "signalName": "linkRobot" })
        mouseClick(findChild(list, "linkRobotButton"))
        compare(linked.count, 1)
        scope.addRobot(a, {})
        verify(!findChild(list, "robotListEmpty").visible)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
