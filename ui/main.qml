import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import QtMultimedia 5.15
import "common"
import "common/Theme.js" as Theme
import "common/tolvo.js" as Tolvo
import "common/Dispatcher.js" as Dispatcher
import "common/LocalDb.js" as LocalDb

// The console's main window: host of every screen, keeper of the process-wide
// interface state (robots, identity, shared catalogues), its start-up, page
// navigation, shared overlays and the orderly shutdown that releases robots.
Window {
    id: mainWindow
    objectName: "mainWindow"
    title: "Tolvo Console"
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowSystemMenuHint | Qt.WindowMinMaxButtonsHint
           | Qt.WindowCloseButtonHint
    color: "transparent"
    visible: true
    minimumWidth: Math.min(1380, Screen.desktopAvailableWidth)
    minimumHeight: Math.min(820, Screen.desktopAvailableHeight)
    maximumWidth: Screen.desktopAvailableWidth
    maximumHeight: Screen.desktopAvailableHeight
    width: minimumWidth
    height: minimumHeight

    // ------------------------------------------------------------ shared state

    property string userName: ""
    property string userCompany: ""
    property double userLoginTime: 0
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
    property bool agoraLoginStatus: true
    property int currentPageIndex: 0
    property int timerPageTag: -1
    property string orvHostRoot: ""
    property string latestMapDataVersion: "1.0"
    property string tolvoPlayMode: "mode_loop_normal"
    property string tolvoTTSPlayMode: "mode_no_loop"
    property int keyPressingDown: 0
    property bool playingMovements: false
    property var gMapWindow: null
    property var localStorage: null

    // The robot talk download and the local Q&A fetch that leads to it.
    property bool emotionProgressing: false
    property string talkFetchSn: ""
    property string talkFetchConnectId: ""
    property string talkFetchEmotionsId: ""
    property string talkDownloadId: ""
    property string talkDownloadPath: ""
    property int talkImagesPending: 0
    property string talkSyncSn: ""
    property string talkSyncDownloadId: ""
    property string talkSyncPath: ""

    // The compiled-in contact configuration, as text for getJsonField.
    property string contactConfigText: ""
    // The centre of the robot page: the robot panel or the notice panel.
    property url robotPageCentreSource: ""
    property var tolvoBusy: busyShow
    property bool shuttingDown: false

    readonly property bool maximized: visibility === Window.Maximized
    readonly property int inset: tolvoApp.checkOs() === "win" && !maximized ? Theme.windowInset : 0

    // The keys that drive a robot from the keyboard (A, W, S, D and the arrows).
    readonly property var motionKeys: [Qt.Key_A, Qt.Key_W, Qt.Key_S, Qt.Key_D, Qt.Key_Left, Qt.Key_Right, Qt.Key_Up]

    // Input rules of the editing pages, by interface language.
    readonly property var languageRegExp: {
        var language = tolvoTranslator.language
        if (language === "zh_CN" || language === "zh_TW")
            return /^[A-Za-z0-9\u4e00-\u9fa5]+$/
        if (tolvoTranslator.isThailand(language))
            return /.*/
        return /^[A-Za-z0-9\s]*$/
    }
    readonly property var talkRegExpEnCmd: /^[A-Za-z0-9.\s]+$/
    readonly property var talkRegExpEnTts: /^([A-Za-z0-9]+([. ()";,!?:\-'`]|--|\.\.\.)?)+$/
    readonly property var talkRegExpZhCmd: /^[A-Za-z0-9\u4e00-\u9fa5]+$/
    readonly property var talkRegExpZhTts: /^([A-Za-z0-9\u4e00-\u9fa5]+[，。！？；：、“”‘’（）《》…—]?)+$/

    signal sigSoftwareVersionChanged()
    signal sigRobotStatusChanged(var sn)
    signal sigRobotUserEditOnlineChanged(var sn, var online)
    signal robotStatus(string sn, string status)
    signal loadTalkFinish()
    signal loadTalkFinishSync(string sn, bool success)
    signal downloadImageProgress(string id, int percent)
    signal reloadJsonFinish()
    signal remoteCtrlClosing()
    signal switchPage(int pageIdx)

    // ------------------------------------------------------------ shared models

    ListModel { id: csReceivedList }
    ListModel { id: gRbts }
    ListModel { id: talkList }
    ListModel { id: danceList }
    ListModel { id: sysEmotionsList }
    ListModel { id: userEmotionsList }
    ListModel { id: faceList }
    ListModel { id: actionList }
    ListModel { id: tolvoSpeakers }
    ListModel { id: tolvoLangs }
    ListModel { id: ctrlCtrlModel }
    ListModel { id: greetListModel }
    ListModel { id: adListModel }
    ListModel { id: listModelTimer }
    ListModel { id: localTalkListModel }
    ListModel { id: quickTalkListModel }
    ListModel { id: robotTalkListModel }
    ListModel { id: robotTalkListModelSync }

    TolvoConstant { id: tolvoConstant }

    // ------------------------------------------------------------ lookups for the pages

    function getMsgEncrypt(sn) { return Dispatcher.getMsgEncrypt(sn) }
    function getRobotCloud(sn) { return Dispatcher.getRobotCloud(sn) }
    function getSnHardwareVersion(sn) { return Dispatcher.getSnHardwareVersion(sn) }
    function getRobotStatus(sn) { return Dispatcher.getRobotStatus(sn) }
    function getTransferFileEngine(cloud) { return cloud === "aliyun" ? transferFile_aliyun : transferFile_qiniu }
    function getUploadBucket(cloud) { return tolvoApp.getUploadBucket(cloud) }
    function connectionLostReason(status) { return Dispatcher.connectionLostReason(status) }
    function connectFailedReason(status) { return Dispatcher.connectFailedReason(status) }
    function danceResponceFailedReason(status) { return Dispatcher.danceResponceFailedReason(status) }

    function updateRobotPageByStatus() {
        robotPageCentreSource = tolvoStatus === "offline" || tolvoStatus === "not_bound"
                ? "qrc:/ui/robotpage/RobotPageOffline.qml" : "qrc:/ui/robotpage/RobotPageCtrl.qml"
    }

    function resetMainWindowPos() {
        x = tolvoApp.primaryScreenWidth() / 2 - width / 2
        y = tolvoApp.primaryScreenHeight() / 2 - height / 2
    }

    function getLanguageName(language) {
        switch (language) {
        case "zh_CN": return qsTr("Simplified Chinese") + tolvoTranslator.emptyString
        case "zh_TW": return qsTr("Traditional Chinese") + tolvoTranslator.emptyString
        case "en_US": return qsTr("English") + tolvoTranslator.emptyString
        case "th_TH": return qsTr("Thai") + tolvoTranslator.emptyString
        case "ko_KR": return qsTr("Korean") + tolvoTranslator.emptyString
        }
        return ""
    }

    function speakerName(value) {
        switch (value) {
        case "xiaoyan": return qsTr("Voice(Female)") + tolvoTranslator.emptyString
        case "xiaofeng": return qsTr("Voice(Male)") + tolvoTranslator.emptyString
        case "Samantha": return "Samantha"
        }
        return qsTr("Voice(Sweet)") + tolvoTranslator.emptyString
    }

    function updateLangAndSpeakerList(langText, speakerText) {
        for (var i = 0; i < tolvoLangs.count; ++i) {
            var entry = tolvoLangs.get(i)
            tolvoLangs.setProperty(i, "name", getLanguageName(entry.lang + "_" + entry.value))
            if (entry.value === tolvoLang)
                langText.text = tolvoLangs.get(i).name
        }
        for (var k = 0; k < tolvoSpeakers.count; ++k) {
            var speaker = tolvoSpeakers.get(k)
            tolvoSpeakers.setProperty(k, "name", speakerName(speaker.value))
            if (speaker.value === tolvoSpeaker)
                speakerText.text = tolvoSpeakers.get(k).name
        }
    }

    function isKeyPressedDown() {
        return motionKeys.indexOf(keyPressingDown) >= 0
    }

    // A page offers the named operation (pages of later versions add them).
    function pageOffers(loader, operation) {
        return loader.status === Loader.Ready && typeof loader.item[operation] === "function"
    }

    // Whether a screen other than the robot page shows this robot's video, so
    // that a connection-lost notice would only get in the way.
    function isRobotWatched(sn) {
        return remoteCtrlLoader.status === Loader.Ready || csLoader.status === Loader.Ready
                || (pageOffers(centralCtrlLoader, "hasVideoNode") && centralCtrlLoader.item.hasVideoNode(sn))
    }

    function isMapViewShowing() {
        return currentPageIndex === 3 || (gMapWindow !== null && gMapWindow.visible)
    }

    function openInstallationLink(name) {
        var url = installationLinks.url(name)
        if (url === "")
            toastBox.show(tolvoConstant.type_error, installationLinks.missingMessage(name))
        else
            Qt.openUrlExternally(url)
    }

    function openHelp() {
        var help = String(Tolvo.getJsonField(contactConfigText, "HelpWebsite"))
        if (help !== "")
            Qt.openUrlExternally(help)
    }

    // ------------------------------------------------------------ local database

    // Opens and migrates the database; its session names the console's account.
    function openLocalStore() {
        var session = LocalDb.open({ "version": tolvoDBAdm.databaseVersion(),
                                     "language": tolvoTranslator.getLanguage(),
                                     "createUuid": function () { return tolvoApp.createUuid() } })
        localStorage = session.db
        tolvoPlayMode = session.playMode
        if (session.error !== "")
            tolvoMsgBox.show(qsTr("Local database") + tolvoTranslator.emptyString,
                             qsTr("The console cannot open its local database: %1").arg(session.error)
                             + tolvoTranslator.emptyString)
        return session
    }

    // A database row as a list entry: columns never written read as null.
    function modelRow(row) {
        var entry = {}
        for (var column in row)
            entry[column] = row[column] === null || row[column] === undefined ? "" : row[column]
        return entry
    }

    // What robots report about themselves, kept for the next start.
    readonly property var robotColumnsFromRobots: ["hardware_version", "has_battery", "user_enable_online"]
    function storeRobotValue(sn, column, value) {
        if (localStorage === null || robotColumnsFromRobots.indexOf(column) < 0)
            return
        LocalDb.transaction(localStorage, function (tx) {
            tx.executeSql("UPDATE robot SET " + column + " = ? WHERE sn = ?", [value, sn])
        })
    }

    function storeSoftwareVersion() {
        if (localStorage === null)
            return
        LocalDb.transaction(localStorage, function (tx) {
            tx.executeSql("UPDATE appdata SET softwareversion = ?", [softwareVersion])
        })
    }

    function fillRobotList(storedSn) {
        gRbts.clear()
        if (localStorage !== null) {
            var rows = LocalDb.robots(localStorage)
            for (var i = 0; i < rows.length; ++i)
                gRbts.append(Dispatcher.robotEntry(rows[i]))
        }
        var selected = storedSn !== "" && Dispatcher.indexOfRobot(storedSn) >= 0
                ? storedSn : (gRbts.count > 0 ? gRbts.get(0).sn : "")
        tolvoStatus = "offline"
        tolvoSn = selected
        updateRobotPageByStatus()
    }

    function fillTypicalSettings() {
        greetListModel.clear()
        adListModel.clear()
        listModelTimer.clear()
        if (localStorage === null)
            return
        LocalDb.greetings(localStorage).forEach(function (row) { greetListModel.append(modelRow(row)) })
        LocalDb.advertisements(localStorage).forEach(function (ad) {
            var entry = modelRow(ad)
            entry.displays = ad.displays.map(modelRow)
            adListModel.append(entry)
        })
        LocalDb.timers(localStorage).forEach(function (row) { listModelTimer.append(modelRow(row)) })
    }

    // A local Q&A entry as the screens hold it.
    function localTalkEntry(row) {
        var actions = [], commands = [], answers = []
        for (var k = 1; k <= 10; ++k) {
            if (row["action" + k])
                actions.push({ "title": String(row["action" + k]), "name": String(row["action" + k]), "desc": "" })
            if (row["command" + k])
                commands.push({ "command": String(row["command" + k]) })
            if (row["tts" + k])
                answers.push({ "tts": String(row["tts" + k]) })
        }
        return { "name": String(row.name), "face": row.face ? String(row.face) : "",
                 "face_image": row.face_image ? String(row.face_image) : "", "actionList": actions,
                 "commandList": commands, "ttsList": answers, "downloadPercent": 100, "downloadId": "",
                 "downloadStatus": "success" }
    }

    // ------------------------------------------------------------ start-up

    function buildLanguages() {
        tolvoLangs.clear()
        var entries = [{ "value": "CN", "lang": "zh" }, { "value": "US", "lang": "en" }]
        for (var i = 0; i < entries.length; ++i)
            tolvoLangs.append({ "idx": i, "value": entries[i].value, "lang": entries[i].lang,
                                "name": getLanguageName(entries[i].lang + "_" + entries[i].value),
                                "checked": entries[i].value === tolvoLang })
    }

    function readServiceHost() {
        contactConfigText = tolvoApp.readFile(tolvoApp.configFilePath())
        var serviceUrl = String(Tolvo.getJsonField(contactConfigText, "ServiceUrl"))
        orvHostRoot = serviceUrl !== "" ? serviceUrl : tolvoHttpAdm.serviceUrl
        console.log("Service Host Url: " + orvHostRoot)
    }

    // The account is made once with the database; a stored company starts the
    // login, none opens the company page.
    function establishIdentity(session) {
        userName = session.userName
        userCompany = session.userCompany
        if (userName === "")
            return
        if (userCompany === "")
            openCompanyPage(true)
        else
            loginWithCompany()
    }

    function loginWithCompany() {
        busyShow.tip = qsTr("Connect to network") + tolvoTranslator.emptyString
        busyShow.running = true
        userLoginTime = Number(tolvoApp.timestamp())
        Dispatcher.login()
    }

    function showPrivacyPageIfNeeded() {
        if (!tolvoApp.isAgreeGdpr())
            showPrivacyPage()
    }

    function showPrivacyPage() {
        if (docItemLoader.status === Loader.Ready)
            docItemLoader.item.visible = true
        else
            docItemLoader.showWhenReady = true
    }

    // Each step of the start-up runs even when one before it failed, so that a
    // broken part leaves the rest of the console usable; the failure is logged.
    function startupStep(name, step) {
        try {
            return step()
        } catch (e) {
            console.error("mainWindow start-up:", name, "failed:", e)
            return undefined
        }
    }

    Component.onCompleted: {
        resetMainWindowPos()
        buildLanguages()
        startupStep("service host", readServiceHost)
        var session = startupStep("local database", openLocalStore)
        if (session !== undefined) {
            startupStep("identity", function () { establishIdentity(session) })
            startupStep("robot list", function () { fillRobotList(session.tolvoSn) })
            startupStep("typical settings", fillTypicalSettings)
        }
        startupStep("catalogues", reloadJson)
        mapPageLoader.active = true
        syncPageLoader.active = true
        sendErrorConnection.enabled = true
        if (userCompany !== "" && !tolvoApp.isAgreeGdpr())
            showPrivacyPage()
    }

    // ------------------------------------------------------------ catalogues

    function reloadJson() {
        talkList.clear()
        sysEmotionsList.clear()
        userEmotionsList.clear()
        actionList.clear()
        faceList.clear()
        localTalkListModel.clear()
        quickTalkListModel.clear()
        if (localStorage !== null) {
            LocalDb.localEmotions(localStorage, tolvoTranslator.getLanguage()).forEach(function (row) {
                localTalkListModel.append(localTalkEntry(row))
            })
            LocalDb.quickTalks(localStorage).forEach(function (row) { quickTalkListModel.append(modelRow(row)) })
        }
        reloadJsonFinish()
    }

    // ------------------------------------------------------------ reactions to shared state

    onTolvoSnChanged: {
        var i = Dispatcher.indexOfRobot(tolvoSn)
        if (i >= 0) {
            var robot = gRbts.get(i)
            tolvoHasBattery = robot.has_battery === 1
            tolvoStatus = robot.status
            tolvoName = robot.name
        }
        updateRobotPageByStatus()
        askUserManagement()
        tolvoHardwareVersion = getSnHardwareVersion(tolvoSn)
    }

    // Only a robot in the channel can answer; an offline one is asked when it comes.
    function askUserManagement() {
        if (tolvoSn !== "" && tolvoStatus !== "offline")
            Tolvo.jsonRequestGetUserEnable(tolvoSn)
    }

    onSoftwareVersionChanged: sigSoftwareVersionChanged()
    onRobotStatus: Dispatcher.onRobotStatus(sn, status)

    Connections {
        target: gRbts
        function onCountChanged() { mainWindow.sigRobotStatusChanged("") }
    }

    // Incoming calls for help ring and bring the window forward until answered.
    Connections {
        target: csReceivedList
        function onCountChanged() {
            if (csReceivedList.count > 0) {
                if (!csSound.playing)
                    csSound.play()
                bringToFront()
                csReceivedLoader.active = true
            } else {
                csReceivedLoader.active = false
                csSound.stop()
            }
        }
    }

    function bringToFront() {
        if (visibility === Window.Minimized)
            showNormal()
        raise()
        requestActivate()
    }

    SoundEffect {
        id: csSound
        source: "qrc:/ui/data/sound_cs.wav"
        loops: SoundEffect.Infinite
    }

    // ------------------------------------------------------------ the messaging link

    Connections {
        target: agoraSigEngine
        function onChannelUserList(accounts, uids) { Dispatcher.onChannelUserList(accounts, uids) }
        function onMessageInstantReceive(account, uid, msg) { Dispatcher.onMessageInstantReceive(account, uid, msg) }
        function onChannelUserJoined(account, uid) { Dispatcher.onChannelUserJoined(account, uid) }
        function onChannelUserLeaved(account, uid) { Dispatcher.onChannelUserLeaved(account, uid) }
        function onMessageChannelReceive(channelID, account, uid, msg) {
            Dispatcher.onMessageChannelReceive(channelID, account, uid, msg)
        }
        function onLoginSuccess(uid, fd) { Dispatcher.onLoginSuccess(uid, fd) }
        function onLoginFailed(ecode) { Dispatcher.onLoginFailed(ecode) }
        function onLogouted(ecode) { if (!mainWindow.shuttingDown) Dispatcher.onLogouted(ecode) }
    }
    Connections {
        id: sendErrorConnection
        target: agoraSigEngine
        enabled: false
        function onMessageSendError(messageID, ecode) { Dispatcher.onMessageSendError(messageID, ecode) }
    }
    Connections {
        target: tolvoHttpAdm
        function onNetworkStatus(status) { Dispatcher.onNetworkStatus(status) }
        function onNetworkError(errStr) { Dispatcher.onNetworkError(errStr) }
    }
    Connections {
        target: tolvoApp
        // The storage-credential reply carries temporary keys: never logged.
        function onOnReceivedHttpMessage(strRequestID, strMessage) {
            console.log("onReceivedHttpMessage   requestId = " + strRequestID
                        + (strRequestID === "GetAliyunOSSInfo" ? "" : "   httpMsg = " + strMessage))
        }
        function onOnDownloadProgress(strRequestID, progress) { mainWindow.onDownloadProgress(strRequestID, progress) }
        function onSigResetWindowPos() {
            mainWindow.bringToFront()
            mainWindow.resetMainWindowPos()
        }
    }

    Timer {
        id: networkCheckTimer
        interval: 2000
        repeat: true
        onTriggered: Dispatcher.onNetworkCheck()
    }

    // ------------------------------------------------------------ robot talk download

    Timer {
        id: talkDownloadTimer
        interval: 30000
        onTriggered: Dispatcher.onTalkDownloadTimeout()
    }
    Timer {
        id: talkSyncTimer
        interval: 10000
        onTriggered: Dispatcher.onTalkSyncTimeout()
    }

    // The robot talk page starts a fetch after sending request_connect_robot.
    function startLocalTalkFetch(sn, connectId) {
        Dispatcher.startTalkFetch(sn, connectId)
    }

    // The sync screen fetches the robot's talk description for a sync.
    function downloadRobotTalkForSync(sn, fileUrl) {
        talkSyncSn = sn
        talkSyncPath = tolvoHttpAdm.getTempFilePath(fileUrl)
        talkSyncDownloadId = Tolvo.downloadFile(fileUrl)
        talkSyncTimer.restart()
    }

    function parseRobotTalk(text, model) {
        model.clear()
        var entries
        try {
            entries = JSON.parse(text)
        } catch (e) {
            console.log("parseRobotTalk: not a talk list")
            return 0
        }
        if (!Array.isArray(entries))
            return 0
        var images = 0
        for (var i = 0; i < entries.length; ++i) {
            var entry = entries[i]
            var hasImage = entry.image_url !== undefined && entry.image_url !== ""
            model.append({ "name": String(entry.name), "face": String(entry.face ? entry.face : ""),
                           "face_image": "", "image_name": String(entry.image_name ? entry.image_name : ""),
                           "actionList": (entry.action_list || []).map(name => ({ "name": String(name) })),
                           "commandList": (entry.command_list || []).map(c => ({ "command": String(c) })),
                           "ttsList": (entry.tts_list || []).map(t => ({ "tts": String(t) })),
                           "downloadPercent": hasImage ? 0 : 100,
                           "downloadId": hasImage ? Tolvo.downloadFile(entry.image_url) : "",
                           "downloadStatus": hasImage ? "downloading" : "success" })
            if (hasImage) {
                images += 1
                model.setProperty(model.count - 1, "face_image", tolvoHttpAdm.getTempFilePath(entry.image_url))
            }
        }
        return images
    }

    function onDownloadProgress(id, percent) {
        if (id === "")
            return
        if (id === talkDownloadId) {
            if (percent < 100)
                return
            talkDownloadTimer.stop()
            talkImagesPending = parseRobotTalk(orvEmotion.readRobotEmotionJson(talkDownloadPath), robotTalkListModel)
            tolvoApp.removeFile(talkDownloadPath)
            talkDownloadId = ""
            loadTalkFinish()
            if (talkImagesPending === 0)
                Dispatcher.endTalkFetch()
            return
        }
        if (id === talkSyncDownloadId) {
            if (percent < 100)
                return
            talkSyncTimer.stop()
            parseRobotTalk(orvEmotion.readRobotEmotionJson(talkSyncPath), robotTalkListModelSync)
            tolvoApp.removeFile(talkSyncPath)
            var sn = talkSyncSn
            talkSyncDownloadId = ""
            talkSyncSn = ""
            loadTalkFinishSync(sn, true)
            return
        }
        for (var i = 0; i < robotTalkListModel.count; ++i) {
            var entry = robotTalkListModel.get(i)
            if (entry.downloadId !== id)
                continue
            robotTalkListModel.setProperty(i, "downloadPercent", percent)
            if (percent >= 100) {
                talkImagesPending = Math.max(0, talkImagesPending - 1)
                var folder = tolvoPathAdm.getDirTalkMedia("fromRobot", entry.name)
                var copy = folder + "/" + entry.image_name
                tolvoApp.copyFile(entry.face_image, copy)
                tolvoApp.removeFile(entry.face_image)
                robotTalkListModel.setProperty(i, "face_image", copy)
                robotTalkListModel.setProperty(i, "downloadStatus", "success")
                if (talkImagesPending === 0)
                    Dispatcher.endTalkFetch()
            }
            downloadImageProgress(id, percent)
            return
        }
    }

    // ------------------------------------------------------------ company and consent

    function openCompanyPage(firstTime) {
        companyLoader.firstTime = firstTime
        companyLoader.active = true
    }

    // The company page has verified a company.
    function onCompanyVerified(company) {
        if (companyLoader.firstTime) {
            busyShow.tip = qsTr("Connect to network") + tolvoTranslator.emptyString
            busyShow.running = true
            userCompany = company
            userLoginTime = Number(tolvoApp.timestamp())
            Dispatcher.login()
        } else {
            agoraSigEngine.channelLeave(userCompany)
            userCompany = company
            agoraSigEngine.channelJoin(company)
        }
        reloadJson()
        companyLoader.active = false
        showPrivacyPageIfNeeded()
    }

    // ------------------------------------------------------------ navigation

    // Requests from the navigation bar pass the guards of the timer editor and
    // of central control.
    function onSwitchPage(pageIdx) {
        if (timerPageTag === tolvoConstant.pageCreateTimer && pageIdx !== 5) {
            var actions = ["pageSwitchToRobot", "pageSwitchToEdit", "pageSwitchToUser", "pageSwitchToMap", "pageSwitchToCtl"]
            saveTimerWarn.show(qsTr("Exit the timer edit") + tolvoTranslator.emptyString,
                               qsTr("Save the current timer change") + tolvoTranslator.emptyString,
                               { "action": actions[pageIdx], "page": pageIdx })
            return
        }
        if (ctrlCtrlModel.count > 0 && pageIdx !== 4) {
            switchPageWarn.show(qsTr("Center-control") + tolvoTranslator.emptyString,
                                qsTr("Exit from the Center-control?") + tolvoTranslator.emptyString,
                                { "page": pageIdx })
            return
        }
        showPage(pageIdx)
    }

    function showPage(pageIdx) {
        var leavingUsers = currentPageIndex === 2 && pageIdx !== 2
        userPageLoader.keep = leavingUsers && pageOffers(userPageLoader, "downloadingIcons")
                && userPageLoader.item.downloadingIcons()
        currentPageIndex = pageIdx
        if (pageIdx === 3 && gMapWindow !== null)
            gMapWindow.show()
        switchPage(pageIdx)
    }

    // Central control lets its robots go before another page takes over.
    function releaseCentralControl() {
        if (currentPageIndex === 4 && pageOffers(centralCtrlLoader, "releaseVideoNodes"))
            return centralCtrlLoader.item.releaseVideoNodes() > 0
        return false
    }

    // ------------------------------------------------------------ shutdown

    onClosing: {
        close.accepted = false
        quitApplication()
    }

    // Robots under control are released before the program ends; when messages
    // were sent the program waits two seconds so that they can leave.
    function quitApplication() {
        if (shuttingDown)
            return
        shuttingDown = true
        console.log("Application quit!")
        var commandsSent = false
        if (remoteCtrlLoader.status === Loader.Ready) {
            agoraRtcEngine.leaveChannel()
            Tolvo.jsonRequestMonitor(tolvoSn, "stop", remoteCtrlLoader.item.monitorChannel)
            remoteCtrlLoader.source = ""
            commandsSent = true
        }
        if (pageOffers(centralCtrlLoader, "releaseVideoNodes") && centralCtrlLoader.item.releaseVideoNodes() > 0)
            commandsSent = true
        for (var i = 0; i < gRbts.count; ++i) {
            if (gRbts.get(i).status === "locked_by_you") {
                Tolvo.jsonRequestDisconnectRobot(gRbts.get(i).sn)
                commandsSent = true
            }
        }
        tolvoPathAdm.removeDir(tolvoPathAdm.getDirTalkMedia("fromRobot", ""))
        if (localStorage !== null)
            LocalDb.storeQuitState(localStorage, tolvoPlayMode, tolvoSn)
        if (commandsSent) {
            busyShow.tip = qsTr("Powering off") + tolvoTranslator.emptyString
            busyShow.running = true
            quitTimer.endAt = Date.now() + quitTimer.interval
            quitTimer.start()
        } else {
            Qt.quit()
        }
    }

    // Scene timers follow the animation clock, which runs ahead of the wall
    // clock on displays that do not pace frames; the delay is kept on the wall clock.
    Timer {
        id: quitTimer
        property double endAt: 0
        interval: 2000
        onTriggered: {
            var left = endAt - Date.now()
            if (left > 0) {
                interval = left
                start()
            } else {
                Qt.quit()
            }
        }
    }

    Component.onDestruction: {
        if (localStorage !== null)
            LocalDb.storeLanguage(localStorage, tolvoTranslator.getLanguage())
        agoraSigEngine.clearMsgMap()
    }

    // ------------------------------------------------------------ the window's face

    RectangularGlow {
        anchors.fill: frame
        visible: mainWindow.inset > 0
        glowRadius: 8
        spread: 0.1
        color: "#18000000"
        cornerRadius: glowRadius
    }
    DropShadow {
        anchors.fill: frame
        visible: mainWindow.inset > 0
        source: frame
        radius: 15
        samples: 31
        horizontalOffset: 1
        verticalOffset: 2
        color: Theme.shadow
        cached: true
    }
    Rectangle {
        id: frame
        anchors { fill: parent; margins: mainWindow.inset }
        color: Theme.windowBackground
    }

    Item {
        id: content
        anchors { fill: parent; margins: mainWindow.inset }
        clip: true

        NavigationBar {
            id: navigationBar
            objectName: "navigationBar"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            currentIndex: mainWindow.currentPageIndex
            mapHidden: mainWindow.softwareVersion === tolvoConstant.robot_hardversion_1c
            companyName: mainWindow.userCompany
            syncCount: syncPageLoader.status === Loader.Ready && syncPageLoader.item.syncingList
                       ? syncPageLoader.item.syncingList.count : 0
            maximized: mainWindow.maximized

            onSwitchPage: mainWindow.onSwitchPage(pageIdx)
            onEditCompany: mainWindow.openCompanyPage(false)
            onOpenSettings: menuLoader.pageFile = "robotpage/SettingPage.qml"
            onOpenHelp: mainWindow.openHelp()
            onOpenContact: menuLoader.pageFile = "robotpage/ContactUsPage.qml"
            onOpenTerms: mainWindow.showPrivacyPage()
            onToggleSync: syncPageLoader.visible = !syncPageLoader.visible
            onOpenCloudPlatform: mainWindow.openInstallationLink("businessCloudLogin")
            onMinimise: mainWindow.showMinimized()
            onToggleMaximise: mainWindow.maximized ? mainWindow.showNormal() : mainWindow.showMaximized()
            onCloseWindow: mainWindow.close()

            Connections {
                target: tolvoApp
                function onMessageReceived(message) {
                    if (mainWindow.maximized)
                        mainWindow.showMaximized()
                    else
                        mainWindow.showNormal()
                    mainWindow.raise()
                }
            }
        }

        Item {
            id: pages
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom
                      topMargin: Theme.pageTop }

            component Page: PageLoader {
                property int pageIndex
                property bool keep: false
                anchors.fill: parent
                asynchronous: true
                active: mainWindow.currentPageIndex === pageIndex || keep
                visible: mainWindow.currentPageIndex === pageIndex
                focus: visible
                onLoaded: if (visible) item.forceActiveFocus()
                onVisibleChanged: if (visible && item) item.forceActiveFocus()
            }

            Page {
                id: robotPageLoader
                objectName: "robotPageLoader"
                pageIndex: 0
                pageFile: "robotpage/RobotPage.qml"
                pageTitle: qsTr("Robot") + tolvoTranslator.emptyString
                enabled: remoteCtrlLoader.status !== Loader.Ready
            }
            Page {
                id: editorPageLoader
                pageIndex: 1
                pageFile: "editorpage/EditorPage.qml"
                pageTitle: qsTr("Interation") + tolvoTranslator.emptyString
            }
            Page {
                id: userPageLoader
                pageIndex: 2
                pageFile: "userpage/UserPage.qml"
                pageTitle: qsTr("Users ") + tolvoTranslator.emptyString
            }
            Page {
                id: mapPageLoader
                objectName: "mapPageLoader"
                pageIndex: 3
                pageFile: "mappage/MapPage.qml"
                pageTitle: qsTr("Map ") + tolvoTranslator.emptyString
                // Loaded in the background at start and kept, so that it opens at once.
                active: false
            }
            Page {
                id: centralCtrlLoader
                objectName: "centralCtrlLoader"
                pageIndex: 4
                pageFile: "centralctrl/CentralCtrl.qml"
                pageTitle: qsTr("Center-control") + tolvoTranslator.emptyString
            }
            Page {
                id: typicalSettingLoader
                objectName: "typicalSettingLoader"
                pageIndex: 5
                pageFile: "typicalsetting/TypicalSettingPage.qml"
                pageTitle: qsTr("Function Settings") + tolvoTranslator.emptyString
            }
        }

        // The company page covers the pages; the window buttons stay usable.
        PageLoader {
            id: companyLoader
            objectName: "companyLoader"
            property bool firstTime: true
            anchors { fill: parent; topMargin: Theme.pageTop }
            z: 100
            active: false
            pageFile: "company/CompanyPage.qml"
            pageTitle: firstTime ? qsTr("Enter a company name ") + tolvoTranslator.emptyString
                                 : qsTr("Edit the company name") + tolvoTranslator.emptyString
            onLoaded: {
                if (!missing) {
                    item.firstTime = firstTime
                    item.currentCompany = mainWindow.userCompany
                }
                item.forceActiveFocus()
            }
        }
        Connections {
            target: companyLoader.item
            ignoreUnknownSignals: true
            function onCompanyVerified(company) { mainWindow.onCompanyVerified(company) }
            function onClosed() { companyLoader.active = false }
            function onQuitRequested() { mainWindow.quitApplication() }
        }
    }

    // ------------------------------------------------------------ overlays

    // The remote control window covers the whole window and takes the keyboard.
    Loader {
        id: remoteCtrlLoader
        objectName: "remoteCtrlLoader"
        anchors.fill: content
        z: 200
        focus: status === Loader.Ready
        onLoaded: item.forceActiveFocus()
        onStatusChanged: {
            if (status === Loader.Null && robotPageLoader.item) {
                robotPageLoader.item.forceActiveFocus()
                mainWindow.remoteCtrlClosing()
            }
        }
    }

    // Customer-service call pages (call request and call window).
    Loader {
        id: csLoader
        objectName: "csLoader"
        anchors.fill: content
        z: 210
    }

    PageLoader {
        id: syncPageLoader
        objectName: "syncPageLoader"
        anchors.centerIn: content
        width: 800
        height: 486
        z: 300
        active: false
        asynchronous: true
        visible: false
        pageFile: "syncpage/SyncPage.qml"
        pageTitle: qsTr("Sync List") + tolvoTranslator.emptyString
    }

    PageLoader {
        id: csReceivedLoader
        objectName: "csReceivedLoader"
        anchors { right: content.right; bottom: content.bottom; margins: 16 }
        width: 320
        height: 200
        z: 400
        active: false
        pageFile: "remotecs/CSReceived.qml"
        pageTitle: qsTr("Request communication") + tolvoTranslator.emptyString
    }

    // Dialogs of the operator's menu.
    PageLoader {
        id: menuLoader
        objectName: "menuLoader"
        anchors.fill: content
        z: 500
        focus: status === Loader.Ready
        onLoaded: item.forceActiveFocus()
    }
    Connections {
        target: menuLoader.item
        ignoreUnknownSignals: true
        function onClosed() { menuLoader.pageFile = "" }
    }

    Loader {
        id: docItemLoader
        objectName: "docItemLoader"
        property bool showWhenReady: false
        anchors.fill: content
        z: 600
        asynchronous: true
        source: "qrc:/ui/robotpage/docItemPage.qml"
        onLoaded: {
            item.visible = showWhenReady
            showWhenReady = false
        }
    }
    Connections {
        target: docItemLoader.item
        function onDeclined() { mainWindow.quitApplication() }
    }

    Item {
        id: overlays
        anchors.fill: content
        z: 65535

        TolvoMsgBox { id: tolvoMsgBox; objectName: "tolvoMsgBox" }
        TolvoMsgBox { id: msgLoginFailedBox; objectName: "msgLoginFailedBox" }
        TolvoMsgBox {
            id: conflictMsgBox
            objectName: "conflictMsgBox"
            onOk: Dispatcher.login()
        }
        TolvoWarnBox {
            id: switchPageWarn
            objectName: "switchPageWarn"
            onOk: {
                mainWindow.releaseCentralControl()
                mainWindow.showPage(userData.page)
            }
        }
        TolvoWarnBox { id: saveTimerWarn; objectName: "saveTimerWarn" }
        TolvoWarnBox { id: tolvoWarnBox; objectName: "tolvoWarnBox" }
        TolvoToast { id: tolvoToast; objectName: "tolvoToast" }
        TolvoToastBox { id: toastBox; objectName: "toastBox" }
        TolvoBusy { id: busyShow; objectName: "busyShow" }
    }

    OfflineBanner {
        transientParent: mainWindow
        anchorItem: content
        wanted: !mainWindow.agoraLoginStatus
    }

    // Resizing from the window's edges.
    component ResizeGrip: MouseArea {
        property int edges
        visible: !mainWindow.maximized
        z: 70000
        onPressed: mainWindow.startSystemResize(edges)
    }
    readonly property int grip: Math.max(inset, 4)
    ResizeGrip {
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: mainWindow.grip
    }
    ResizeGrip {
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: mainWindow.grip
    }
    ResizeGrip {
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: mainWindow.grip
    }
    ResizeGrip {
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: mainWindow.grip
    }
    ResizeGrip {
        edges: Qt.RightEdge | Qt.BottomEdge
        cursorShape: Qt.SizeFDiagCursor
        anchors { right: parent.right; bottom: parent.bottom }
        width: mainWindow.grip + 10
        height: mainWindow.grip + 10
    }
}
