import QtQuick 2.15
import QtTest 1.15
import "../../ui/company"
import "../../ui/common/LocalDb.js" as LocalDb

// The company page as the operator uses it, verified by the lab's vendor cloud
// (known companies: acme_1, tolvo-th, and slow_co, which it answers after 1.5 s).
Item {
    id: root
    width: 1380
    height: 820

    // What the page takes from the main window: the service root and the local database.
    QtObject {
        id: mainWindow
        property string orvHostRoot: labCloud.serviceUrl
        property var localStorage: LocalDb.open({ "version": tolvoDBAdm.databaseVersion(), "language": "en",
                                                  "createUuid": function () { return tolvoApp.createUuid() } }).db
    }

    CompanyPage {
        id: page
        anchors.fill: parent
    }

    SignalSpy { id: verifiedSpy; target: page; signalName: "companyVerified" }
    SignalSpy { id: closedSpy; target: page; signalName: "closed" }
    SignalSpy { id: quitSpy; target: page; signalName: "quitRequested" }
    SignalSpy { id: replySpy; target: tolvoApp; signalName: "onReceivedHttpMessage" }

    TestCase {
        name: "CompanyPage"
        when: windowShown

        function item(name) {
            var found = findChild(page, name)
            verify(found, name)
            return found
        }
        function message() { return item("companyMessage").text }
        function saveButton() { return item("companySaveButton") }

        function storedCompany() {
            var rows = LocalDb.select("test", mainWindow.localStorage, "SELECT company FROM user")
            compare(rows.length, 1)
            return rows[0].company
        }

        function type(text) {
            mouseClick(item("companyNameField"))
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
        }

        function init() {
            tolvoTranslator.setLanguage("en")
            mainWindow.orvHostRoot = labCloud.serviceUrl
            page.firstTime = true
            page.currentCompany = ""
            page.verifyTimeout = 60000
            page.reset()
            verifiedSpy.clear()
            closedSpy.clear()
            quitSpy.clear()
            replySpy.clear()
        }

        function test_inputRules_data() {
            return [
                { tag: "letter, underscore, letter, digit", text: "a_b1", thai: false, shown: "a_b1", enabled: true, message: "" },
                { tag: "leading underscore", text: "_ab", thai: false, shown: "_ab", enabled: false, message: "Invalid characters" },
                { tag: "hyphen", text: "ab-c", thai: false, shown: "ab-c", enabled: false, message: "Invalid characters" },
                { tag: "31st character cut", text: "abcdefghij0123456789abcdefghijK", thai: false,
                  shown: "abcdefghij0123456789abcdefghij", enabled: true, message: "No more than 30 characters" },
                { tag: "hyphen in Thai mode", text: "ab-c", thai: true, shown: "ab-c", enabled: true, message: "" },
                { tag: "31st character cut in Thai mode", text: "abcdefghij0123456789abcdefghijK", thai: true,
                  shown: "abcdefghij0123456789abcdefghij", enabled: true, message: "No more than 30 characters" },
            ]
        }
        function test_inputRules(data) {
            if (data.thai)
                tolvoTranslator.setLanguage("th_TH")
            type(data.text)
            compare(item("companyNameField").text, data.shown)
            compare(saveButton().enabled, data.enabled)
            compare(message(), data.message)
        }

        function test_leavingThaiModeChecksTheNameAgain() {
            tolvoTranslator.setLanguage("th_TH")
            type("ab-c")
            compare(message(), "")
            tolvoTranslator.setLanguage("en")
            compare(message(), "Invalid characters")
            compare(saveButton().enabled, false)
        }

        function test_emptyFieldDisablesSave() {
            compare(item("companyNameField").text, "")
            compare(saveButton().enabled, false)
            compare(saveButton().opacity, 0.7)
            type("a")
            compare(saveButton().opacity, 1.0)
            keyClick(Qt.Key_Backspace)
            compare(saveButton().enabled, false)
        }

        function test_acceptedName() {
            type("acme_1")
            mouseClick(saveButton())
            verify(item("companyBusy").visible)
            compare(message(), "")
            verifiedSpy.wait(10000)
            compare(verifiedSpy.signalArguments[0][0], "acme_1")
            verify(!item("companyBusy").visible)
            var calls = labCloud.verifications()
            compare(calls[calls.length - 1].enterpriseNum, "acme_1")
            compare(calls[calls.length - 1].serialNum, "acme_1")
            compare(storedCompany(), "acme_1")
        }

        function test_refusedName() {
            type("nobody_2")
            keyClick(Qt.Key_Return) // Return acts as Save
            tryCompare(page, "messageKind", "refused", 10000)
            compare(message(), "Please enter the company name. Call the customer service if you forgot")
            verify(!item("companyBusy").visible)
            compare(verifiedSpy.count, 0)
            verify(storedCompany() !== "nobody_2")
        }

        function test_thaiModeName() {
            tolvoTranslator.setLanguage("th_TH")
            type("tolvo-th")
            keyClick(Qt.Key_Enter)
            verifiedSpy.wait(10000)
            compare(verifiedSpy.signalArguments[0][0], "tolvo-th")
            compare(storedCompany(), "tolvo-th")
        }

        function test_lateReplyAfterTheTimeoutChangesNothing() {
            page.verifyTimeout = 300
            type("slow_co")
            mouseClick(saveButton())
            tryCompare(page, "messageKind", "timeout", 5000)
            compare(message(), "Timeout! Please check the network connection.")
            verify(!item("companyBusy").visible)
            replySpy.wait(10000) // the lab's answer, 1.5 s after the call; the page has seen it too
            compare(verifiedSpy.count, 0)
            verify(storedCompany() !== "slow_co")
            compare(message(), "Timeout! Please check the network connection.")
            verify(!item("companyBusy").visible)
        }

        function test_missingServiceUrl() {
            mainWindow.orvHostRoot = ""
            type("acme_1")
            mouseClick(saveButton())
            verify(message().indexOf("[rest] serviceUrl") >= 0, message())
            verify(!item("companyBusy").visible)
        }

        function test_modes_data() {
            return [
                { tag: "first time", firstTime: true, title: "Enter a company name ", text: "", cancelShown: false },
                { tag: "edit", firstTime: false, title: "Edit the company name", text: "acme_1", cancelShown: true },
            ]
        }
        function test_modes(data) {
            // Set as the main window sets them, after the page is made.
            page.firstTime = data.firstTime
            page.currentCompany = "acme_1"
            waitForItemPolished(item("companyButtons"))
            compare(item("companyTitle").text, data.title)
            compare(item("companyNameField").text, data.text)
            compare(item("companyCancelButton").visible, data.cancelShown)
            mouseClick(item("companyCloseButton"))
            compare(closedSpy.count, data.firstTime ? 0 : 1)
            compare(quitSpy.count, data.firstTime ? 1 : 0)
            if (!data.firstTime) {
                mouseClick(item("companyCancelButton"))
                compare(closedSpy.count, 2)
            }
        }
    }
}
