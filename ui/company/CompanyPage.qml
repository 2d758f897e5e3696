import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../common"
import "../common/LocalDb.js" as LocalDb
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo

// The company page: the operator names the company whose channel the console
// joins, and the vendor cloud verifies it. Shown full-window over the main
// window, in first-time mode (no company yet) or edit mode (avatar menu).
//
// It needs mainWindow.orvHostRoot (the verify call goes through tolvo.js) and
// mainWindow.localStorage (the verified company is stored in the user table
// here). What the main window does with it:
// - Loads it with firstTime true at start when no company is stored; from the
//   avatar menu with firstTime false and currentCompany = userCompany.
// - companyVerified(company): in edit mode leaves the old company's channel,
//   sets userCompany and joins the new channel (no new login); in first-time
//   mode shows the busy tip "Connect to network", sets userCompany and
//   userLoginTime (timestamp) and logs in with userName and the company. Then
//   reloads the face list, unloads this page and opens the privacy page when
//   consent is still missing (isAgreeGdpr() false).
// - closed(): unloads the page (edit mode only).
// - quitRequested(): quits the application (the close icon in first-time mode).
Rectangle {
    id: page
    objectName: "companyPage"
    color: Theme.windowBackground

    property bool firstTime: true
    property string currentCompany: ""
    // How long the cloud has to answer, in milliseconds.
    property int verifyTimeout: 60000

    signal companyVerified(string company)
    signal closed()
    signal quitRequested()

    readonly property int maxNameLength: 30
    // The name pattern is for Latin scripts; a Thai interface takes any text.
    readonly property bool thaiMode: tolvoTranslator.isThailand(tolvoTranslator.language)
    readonly property bool nameAccepted: nameField.text.length > 0
                                         && (thaiMode || namePattern.test(nameField.text))
    readonly property var namePattern: /^[A-Za-z0-9][A-Za-z0-9_]{0,29}$/

    property string pendingRequestId: ""
    property string pendingName: ""
    // "", "tooLong", "invalid", "timeout", "refused", or "setting" (settingMessage)
    property string messageKind: ""
    property string settingMessage: ""
    property bool busy: false

    function reset() {
        verifyTimer.stop()
        pendingRequestId = ""
        busy = false
        nameField.text = firstTime ? "" : currentCompany
        messageKind = ""
        nameField.forceActiveFocus()
    }

    function messageText(kind) {
        switch (kind) {
        case "tooLong": return qsTr("No more than 30 characters") + tolvoTranslator.emptyString
        case "invalid": return qsTr("Invalid characters") + tolvoTranslator.emptyString
        case "timeout": return qsTr("Timeout! Please check the network connection.") + tolvoTranslator.emptyString
        case "refused": return qsTr("Please enter the company name. Call the customer service if you forgot") + tolvoTranslator.emptyString
        case "setting": return settingMessage
        }
        return ""
    }

    function checkName(afterCut) {
        if (nameField.text.length === 0)
            messageKind = ""
        else if (!thaiMode && !namePattern.test(nameField.text))
            messageKind = "invalid"
        else
            messageKind = afterCut ? "tooLong" : ""
    }

    function save() {
        if (busy || nameField.text.length === 0)
            return
        if (!thaiMode && !namePattern.test(nameField.text)) {
            messageKind = "invalid"
            return
        }
        if (!mainWindow.orvHostRoot) {
            settingMessage = tolvoHttpAdm.serviceUrlMissingMessage()
            messageKind = "setting"
            return
        }
        verifyTimer.restart()
        busy = true
        messageKind = ""
        pendingName = nameField.text
        pendingRequestId = Tolvo.jsonRequestVerifyCompany(pendingName, pendingName, false)
    }

    function onVerifyReply(body) {
        verifyTimer.stop()
        pendingRequestId = ""
        busy = false
        var reply
        try {
            reply = JSON.parse(body)
        } catch (e) {
            console.log("CompanyPage: the verification reply is not JSON:", e)
        }
        if (!reply || reply.success !== true) {
            if (reply)
                console.log("errorCode:" + reply.errCode + " errorMsg: " + reply.msg)
            messageKind = "refused"
            return
        }
        LocalDb.transaction(mainWindow.localStorage, function (tx) {
            tx.executeSql("UPDATE user SET company = ?", [pendingName])
        })
        companyVerified(pendingName)
    }

    // The main window hands over the mode and the company once the page is loaded.
    onFirstTimeChanged: if (!busy) reset()
    onCurrentCompanyChanged: if (!busy) reset()
    onThaiModeChanged: checkName(false)
    onVisibleChanged: if (visible) reset()
    Component.onCompleted: reset()

    Timer {
        id: verifyTimer
        interval: page.verifyTimeout
        onTriggered: {
            page.busy = false
            page.pendingRequestId = "" // a late reply is ignored
            page.messageKind = "timeout"
        }
    }

    Connections {
        target: tolvoApp
        function onOnReceivedHttpMessage(strRequestID, strMessage) {
            if (page.pendingRequestId !== "" && strRequestID === page.pendingRequestId)
                page.onVerifyReply(strMessage)
        }
    }

    // Clicks do not reach the main window beneath.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 560
        height: 340
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.border

        Text {
            objectName: "companyTitle"
            anchors { left: parent.left; top: parent.top; leftMargin: 32; topMargin: 28 }
            text: page.firstTime ? qsTr("Enter a company name ") + tolvoTranslator.emptyString
                                 : qsTr("Edit the company name") + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontHeadline - 2
            font.bold: true
            color: Theme.textPrimary
        }

        IconButton {
            objectName: "companyCloseButton"
            anchors { right: parent.right; top: parent.top; rightMargin: 16; topMargin: 16 }
            iconName: "x"
            onClicked: page.firstTime ? page.quitRequested() : page.closed()
        }

        ColumnLayout {
            anchors { left: parent.left; right: parent.right; top: parent.top
                      leftMargin: 32; rightMargin: 32; topMargin: 96 }
            spacing: 10

            TextField {
                id: nameField
                objectName: "companyNameField"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                font.pixelSize: Theme.fontTitle
                selectByMouse: true
                placeholderText: qsTr("Enter company name please") + tolvoTranslator.emptyString
                property bool cutting: false
                onTextChanged: {
                    if (text.length > page.maxNameLength) {
                        cutting = true
                        text = text.substring(0, page.maxNameLength)
                        return
                    }
                    page.checkName(cutting)
                    cutting = false
                }
                Keys.onReturnPressed: page.save()
                Keys.onEnterPressed: page.save()
            }

            Text {
                objectName: "companyMessage"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: page.messageText(page.messageKind)
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.fontLabel
                color: Theme.danger
            }
        }

        RowLayout {
            objectName: "companyButtons"
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 32; bottomMargin: 28 }
            spacing: 14

            TolvoButton {
                objectName: "companyCancelButton"
                kind: "secondary"
                visible: !page.firstTime
                text: qsTr("Cancel") + tolvoTranslator.emptyString
                implicitWidth: 120
                implicitHeight: 40
                onClicked: page.closed()
            }

            TolvoButton {
                objectName: "companySaveButton"
                text: qsTr("Save") + tolvoTranslator.emptyString
                implicitWidth: 120
                implicitHeight: 40
                enabled: page.nameAccepted && !page.busy
                opacity: nameField.text.length === 0 ? 0.7 : 1.0
                onClicked: page.save()
            }
        }
    }

    TolvoBusy {
        objectName: "companyBusy"
        running: page.busy
        tip: qsTr("Verifying...") + tolvoTranslator.emptyString
    }
}
