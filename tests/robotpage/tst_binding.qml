import QtQuick 2.15
import QtTest 1.15

// The binding dialog: what the operator types, the encryption test, the
// binding request and every result the robot can give.
TestCase {
    id: testCase
    name: "BindRobot"
    when: windowShown
    visible: true
    width: 1380
    height: 748

    readonly property string sn: "TolvoA01B00aa11bb22cc"

    RobotPageScope { id: scope }

    property var dialog: null

    function init() {
        scope.reset()
        dialog = scope.create("BindRobot.qml", { "serial": "" })
        verify(dialog !== null)
        waitForRendering(dialog)
    }
    function cleanup() {
        if (dialog !== null)
            dialog.destroy()
        dialog = null
    }

    function field(name) {
        return findChild(dialog, name)
    }
    function enter(serial, password) {
        field("bindSerial").text = serial
        field("bindPassword").text = password
        dialog.accept()
    }
    function message() {
        return field("bindMessage").text
    }

    function test_serial_data() {
        return [
            { tag: "well-formed", serial: sn, password: "pw", sent: true, message: "" },
            { tag: "another model letter", serial: "TolvoS01De41b8d3c5a72", password: "pw", sent: true, message: "" },
            { tag: "pasted with white space around", serial: "  " + sn + "\n", password: "pw", sent: true, message: "", as: sn },
            { tag: "white space inside goes", serial: "TolvoA01B 00aa11bb22cc", password: "pw", sent: true, message: "", as: sn },
            { tag: "eleven digits", serial: "TolvoA01B00aa11bb22c", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "thirteen digits", serial: "TolvoA01B00aa11bb22ccd", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "upper-case digits", serial: "TolvoA01B00AA11BB22CC", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "not 01", serial: "TolvoA02B00aa11bb22cc", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "lower-case prefix", serial: "tolvoA01B00aa11bb22cc", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "a space for a character", serial: "Tolvo 01 00aa11bb22cc", password: "pw", sent: false, message: "Invalid serial number " },
            { tag: "repeated form", serial: sn + "TolvoC01D2c7e9a4d61f0", password: "pw", sent: true, message: "" },
            { tag: "no serial", serial: "", password: "pw", sent: false, message: "Please enter the serial number" },
            { tag: "only white space", serial: "   ", password: "pw", sent: false, message: "Please enter the serial number" },
            { tag: "no password", serial: sn, password: "", sent: false, message: "Please enter the password" },
        ]
    }
    function test_serial(data) {
        enter(data.serial, data.password)
        compare(message(), data.message)
        compare(scope.engine.sent.length, data.sent ? 1 : 0)
        compare(scope.busy.running, data.sent)
        if (!data.sent)
            return
        var test = scope.engine.sent[0]
        compare(test.account, data.as === undefined ? data.serial : data.as)
        compare(test.document.title, "request_robot_status")
        compare(test.encrypt, false)
        compare(scope.busy.tip, "Linking...")
    }

    function test_passwordLimit() {
        var password = field("bindPassword")
        password.text = "123456789012345678901234567890"
        compare(message(), "")
        password.text = "1234567890123456789012345678901"
        compare(password.text, "123456789012345678901234567890")
        compare(message(), "No more than 30 characters")
        compare(password.echoMode, TextInput.Password)
    }

    // The robot answers the test, then the binding.
    function bind(testResult, bindContent) {
        enter(sn, "lobby-2468")
        var test = scope.engine.sent[0]
        scope.reply(sn, "response_robot_status", { "id": test.id, "account": sn, "result": testResult })
        var bindRequest = scope.lastSent("request_bound_robot")
        verify(bindRequest !== null)
        var content = { "id": bindRequest.id, "account": sn }
        for (var key in bindContent)
            content[key] = bindContent[key]
        scope.reply(sn, "response_bound_robot", content)
        return bindRequest
    }

    function test_result_data() {
        return [
            { tag: "plain robot", test: "unlocked", reply: { "result": "success", "name": "Lobby Guide", "cloud": "aliyun",
                                                              "hardware_version": "TOLVO1S", "battery": "false" },
              encrypt: false, stored: { "name": "Lobby Guide", "cloud": "aliyun", "hardware_version": "tolvo1s",
                                        "has_battery": 0, "msg_encrypt": 0, "battery_level": 100,
                                        "battery_lefttime": "36000000", "battery_usedtime": "0" } },
            { tag: "enciphered robot", test: "fail_is_encrypt_robot", reply: { "result": "success", "name": "Courier" },
              encrypt: true, stored: { "name": "Courier", "cloud": "qiniu", "hardware_version": "tolvo",
                                       "has_battery": 1, "msg_encrypt": 1 } },
            { tag: "already bound counts as bound", test: "unlocked", reply: { "result": "fail_already_bound", "battery": "true,80" },
              encrypt: false, stored: { "name": "Tolvo", "cloud": "qiniu", "has_battery": 1, "msg_encrypt": 0 } },
            { tag: "unknown model", test: "locked", reply: { "result": "success", "hardware_version": "X9" },
              encrypt: false, stored: { "hardware_version": "tolvo" } },
            { tag: "other company", test: "unlocked", reply: { "result": "fail_not_in_some_room" },
              message: "The current PC software enterprise number does not match the robot,Please check the enterprise number" },
            { tag: "wrong password", test: "unlocked", reply: { "result": "fail_invalid_pwd" }, message: "Unmatched password " },
            { tag: "invalid data", test: "unlocked", reply: { "result": "fail_invalid_data" }, message: "Invalid serial number " },
            { tag: "robot error", test: "unlocked", reply: { "result": "fail_inner_error" }, message: "Internal robot error " },
            { tag: "unknown refusal", test: "unlocked", reply: { "result": "fail_new_kind" },
              message: "The robot refused the link: fail_new_kind" },
        ]
    }
    function test_result(data) {
        var closed = signalSpy.createObject(testCase, { "target": dialog, "signalName": "closed" })
        var request = bind(data.test, data.reply)
        compare(request.encrypt, data.stored !== undefined ? data.encrypt : false)
        compare(request.document.content.pwd, "lobby-2468")
        compare(request.document.content.room_no, "acme_1")
        compare(scope.busy.running, false)
        if (data.message !== undefined) {
            compare(message(), data.message)
            compare(closed.count, 0)
            compare(scope.robotRows(sn).length, 0)
            compare(scope.robots.count, 0)
            return
        }
        compare(closed.count, 1)
        var rows = scope.robotRows(sn)
        compare(rows.length, 1)
        for (var column in data.stored)
            compare(rows[0][column], data.stored[column], column)
        var entry = scope.robot(sn)
        compare(entry.status, "unlocked")
        compare(entry.sortIndicator, 0)
        compare(entry.msg_encrypt, data.encrypt ? 1 : 0)
        compare(scope.window.tolvoSn, sn)
        compare(scope.window.tolvoName, data.stored.name === undefined ? "Tolvo" : data.stored.name)
        // A new robot is asked for its languages the way it wants, then for its state.
        var languages = scope.lastSent("request_other_apk_command", "get_language")
        verify(languages !== null)
        compare(languages.encrypt, data.encrypt)
        var status = scope.lastSent("request_robot_status")
        compare(scope.engine.sent.indexOf(status), scope.engine.sent.length - 1)
        compare(status.encrypt, data.encrypt)
    }

    function test_rebindingUpdates() {
        scope.addRobot(sn, { "name": "Old name", "msg_encrypt": 0, "cloud": "qiniu", "status": "not_bound" })
        scope.addRobot("TolvoA01B00aa11bb22dd", {})
        scope.select("TolvoA01B00aa11bb22dd")
        bind("fail_is_encrypt_robot", { "result": "fail_already_bound", "name": "New name", "cloud": "aliyun",
                                        "hardware_version": "tolvo1c", "battery": "false" })
        compare(scope.robots.count, 2)
        compare(scope.robotRows(sn).length, 1)
        var row = scope.robotRows(sn)[0]
        compare(row.name, "New name")
        compare(row.msg_encrypt, 1)
        compare(row.cloud, "aliyun")
        compare(row.hardware_version, "tolvo1c")
        compare(row.has_battery, 0)
        var entry = scope.robot(sn)
        compare(entry.name, "New name")
        compare(entry.msg_encrypt, 1)
        compare(entry.hardware_version, "tolvo1c")
        compare(scope.window.tolvoSn, sn)
        compare(scope.lastSent("request_other_apk_command", "get_language"), null)
        // Its later messages are enciphered.
        compare(scope.lastSent("request_robot_status").encrypt, true)
    }

    function test_repliesOfOthersAreIgnored() {
        enter(sn, "pw")
        var test = scope.engine.sent[0]
        scope.reply(sn, "response_robot_status", { "id": "SOMEONE-ELSES", "account": sn, "result": "unlocked" })
        scope.reply("TolvoA01B00aa11bb22dd", "response_robot_status", { "id": test.id, "result": "unlocked" })
        compare(scope.engine.sent.length, 1)
        scope.reply(sn, "response_robot_status", { "id": test.id, "account": sn, "result": "unlocked" })
        compare(scope.engine.sent.length, 2)
        var request = scope.engine.sent[1]
        scope.reply("TolvoA01B00aa11bb22dd", "response_bound_robot", { "id": request.id, "result": "success" })
        verify(scope.busy.running)
        compare(scope.robots.count, 0)
    }

    function test_timeout() {
        enter(sn, "pw")
        findChild(dialog, "linkTimer").triggered()
        compare(scope.busy.running, false)
        compare(message(), "Please check the company name or the network condition for the robot")
        // A late answer changes nothing.
        scope.reply(sn, "response_robot_status", { "id": scope.engine.sent[0].id, "result": "unlocked" })
        compare(scope.engine.sent.length, 1)
    }

    function test_engineError_data() {
        return [
            { tag: "not logged in", code: 1003, message: "Please connect to network first" },
            { tag: "other", code: 400, message: "Invalid serial number " },
        ]
    }
    function test_engineError(data) {
        scope.engine.error("", data.code, "")
        compare(message(), "")
        enter(sn, "pw")
        scope.engine.error("", data.code, "")
        compare(scope.busy.running, false)
        compare(message(), data.message)
    }

    function test_cancel() {
        var closed = signalSpy.createObject(testCase, { "target": dialog, "signalName": "closed" })
        enter(sn, "pw")
        mouseClick(field("bindCancel"))
        compare(closed.count, 1)
        compare(scope.busy.running, false)
    }

    function test_enterKey() {
        var serial = field("bindSerial")
        serial.forceActiveFocus()
        serial.text = sn
        field("bindPassword").text = "pw"
        keyClick(Qt.Key_Return)
        compare(scope.engine.sent.length, 1)
    }

    function test_openerSerial() {
        var opened = scope.create("BindRobot.qml", { "serial": sn })
        compare(findChild(opened, "bindSerial").text, sn)
        compare(findChild(opened, "bindPassword").text, "")
        opened.destroy()
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
