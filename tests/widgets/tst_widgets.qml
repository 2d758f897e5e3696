import QtQuick 2.15
import QtTest 1.15
import "../../ui/common"
import "../../ui/common/TextMarkup.js" as TextMarkup

// The shared overlay widgets of the main window.
Item {
    id: root
    width: 1380
    height: 820

    QtObject {
        id: tolvoTranslator
        property string emptyString: ""
    }
    TolvoConstant { id: tolvoConstant }

    TolvoToastBox { id: toastBox }
    TolvoMsgBox { id: msgBox; objectName: "msgBox" }
    TolvoWarnBox { id: warnBox; objectName: "warnBox" }
    PageLoader { id: pageLoader; anchors.fill: parent; active: false; pageFile: "nowhere/NotBuiltYet.qml"; pageTitle: "Later" }

    SignalSpy { id: okSpy; target: msgBox; signalName: "ok" }
    SignalSpy { id: cancelSpy; target: warnBox; signalName: "cancel" }

    TestCase {
        name: "Widgets"
        when: windowShown

        function test_toast_kinds_data() {
            return [
                { tag: "info closes", type: tolvoConstant.type_info, closes: true },
                { tag: "timed warning closes", type: tolvoConstant.type_timer_warn, closes: true },
                { tag: "warning stays", type: tolvoConstant.type_warn, closes: false },
                { tag: "error stays", type: tolvoConstant.type_error, closes: false },
            ]
        }

        function test_toast_kinds(data) {
            toastBox.show(data.type, "Saved")
            verify(toastBox.visible)
            if (data.closes) {
                tryCompare(toastBox, "visible", false, 4000)
            } else {
                wait(3300)
                verify(toastBox.visible, "stays until clicked")
                mouseClick(root, 20, 20)
                compare(toastBox.visible, false, "a click anywhere hides it")
            }
        }

        function test_message_box_answers_with_its_user_data() {
            msgBox.show("Notice", "a\nb", { "action": "x" })
            verify(msgBox.visible)
            keyClick(Qt.Key_Return)
            compare(msgBox.visible, false)
            compare(okSpy.count, 1)
            compare(okSpy.signalArguments[0][0].action, "x")

            warnBox.show("Center-control", "Exit from the Center-control?", { "page": 0 })
            keyClick(Qt.Key_Escape)
            compare(cancelSpy.count, 1)
            compare(cancelSpy.signalArguments[0][0].page, 0)
        }

        function test_missing_page_shows_the_placeholder() {
            pageLoader.active = true
            tryCompare(pageLoader, "status", Loader.Ready)
            verify(pageLoader.missing)
            compare(pageLoader.item.objectName, "placeholderPage")
            compare(pageLoader.item.title, "Later")
        }

        function test_markup_data() {
            return [
                { tag: "plain text keeps its line feeds", text: "false\nReason:x", styled: "false<br>Reason:x" },
                { tag: "plain text shows as typed", text: "Q&A name <lobby>", styled: "Q&amp;A name &lt;lobby&gt;" },
                { tag: "marked-up text stays", text: "Chassis motion closed<br>this function", styled: "Chassis motion closed<br>this function" },
            ]
        }

        function test_markup(data) {
            compare(TextMarkup.styled(data.text), data.styled)
        }
    }
}
