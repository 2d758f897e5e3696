import QtQuick 2.15
import QtQuick.Controls 2.15
import SortFilterProxyModel 1.0
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo
import "../common/Dispatcher.js" as Dispatcher
import "RobotDb.js" as RobotDb

// The company's bound robots of the console's software type, free ones first
// and offline ones last. Selecting a robot asks it for its state; a robot that
// stays silent for five seconds counts as offline.
Rectangle {
    id: list
    objectName: "robotList"
    color: Theme.surface

    signal linkRobot()

    readonly property int shownCount: shownRobots.count
    readonly property int onlineCount: onlineShown.count

    function isShown(hardwareVersion) {
        return mainWindow.softwareVersion === tolvoConstant.robot_hardversion_all
                || hardwareVersion === mainWindow.softwareVersion
    }
    readonly property string shownModels: mainWindow.softwareVersion === tolvoConstant.robot_hardversion_all
                                          ? "" : "^" + mainWindow.softwareVersion + "$"

    // Robots of other models stay in gRbts, out of sight.
    SortFilterProxyModel {
        id: shownRobots
        source: gRbts
        sortRole: "sortIndicator"
        sortOrder: Qt.AscendingOrder
        filterRole: "hardware_version"
        filterSyntax: SortFilterProxyModel.RegExp
        filterString: list.shownModels
    }
    // Counted over gRbts itself, whose rows only change in place, so that a
    // robot's new state costs one row's test rather than a re-sorted list's.
    SortFilterProxyModel {
        id: onlineRobots
        source: gRbts
        filterRole: "status"
        filterSyntax: SortFilterProxyModel.RegExp
        filterString: "^(?!offline$)"
    }
    SortFilterProxyModel {
        id: onlineShown
        source: onlineRobots
        filterRole: "hardware_version"
        filterSyntax: SortFilterProxyModel.RegExp
        filterString: list.shownModels
    }

    // The selected robot stays one of those shown: when the list changes and
    // it is no longer among them, the first shown robot takes its place.
    function keepSelectionShown() {
        var selected = mainWindow.tolvoSn
        if (selected === "")
            return
        var first = ""
        for (var i = 0; i < gRbts.count; ++i) {
            var robot = gRbts.get(i)
            if (!isShown(robot.hardware_version))
                continue
            if (robot.sn === selected)
                return
            if (first === "")
                first = robot.sn
        }
        mainWindow.tolvoSn = first
    }
    Component.onCompleted: keepSelectionShown()
    Connections {
        target: shownRobots
        function onCountChanged() { Qt.callLater(list.keepSelectionShown) }
    }
    Connections {
        target: mainWindow
        function onSigSoftwareVersionChanged() { Qt.callLater(list.keepSelectionShown) }
    }

    // A robot in the channel is asked for its state; one that is not there
    // cannot answer and stays offline.
    function selectRobot(sn) {
        var i = Dispatcher.indexOfRobot(sn)
        if (i < 0)
            return
        var robot = gRbts.get(i)
        if (robot.agoraRtcUUid !== 0) {
            Tolvo.jsonRequestRobotStatus(sn)
            statusCheck.watch(sn)
        } else if (robot.status !== "offline") {
            mainWindow.robotStatus(sn, "offline")
        }
        mainWindow.tolvoSn = sn
    }

    function askDeletion(sn) {
        var title = qsTr("Delete robot") + tolvoTranslator.emptyString
        if (mainWindow.getRobotStatus(sn) === "locked_by_you") {
            tolvoMsgBox.show(title, qsTr("The robot is under control. Please exit control first.")
                             + tolvoTranslator.emptyString)
            return
        }
        tolvoWarnBox.show(title, qsTr("Confirm to deletion of robot %1?").arg(sn) + tolvoTranslator.emptyString,
                          { "action": "deleteRobot", "sn": sn })
    }

    // The robot is forgotten here only; nothing is sent to it.
    function deleteRobot(sn) {
        var i = Dispatcher.indexOfRobot(sn)
        if (i < 0 || gRbts.get(i).status === "locked_by_you")
            return
        RobotDb.deleteRobot(mainWindow.localStorage, sn)
        statusCheck.forget(sn)
        gRbts.remove(i)
        if (mainWindow.tolvoSn === sn)
            mainWindow.tolvoSn = ""
        toastBox.show(tolvoConstant.type_info, qsTr("Delete the robot successfully.") + tolvoTranslator.emptyString)
    }

    Connections {
        target: tolvoWarnBox
        function onOk(userData) {
            if (userData && userData.action === "deleteRobot")
                list.deleteRobot(userData.sn)
        }
    }

    // Five seconds for a selected robot to tell its state.
    QtObject {
        id: statusCheck
        objectName: "statusCheck"
        property var deadlines: ({})
        property int pending: 0

        function watch(sn) {
            deadlines[sn] = Date.now() + 5000
            schedule()
        }
        function forget(sn) {
            if (deadlines[sn] === undefined)
                return
            delete deadlines[sn]
            schedule()
        }
        function schedule() {
            var next = Infinity
            var count = 0
            for (var sn in deadlines) {
                next = Math.min(next, deadlines[sn])
                count += 1
            }
            pending = count
            if (count === 0) {
                statusTimer.stop()
                return
            }
            statusTimer.interval = Math.max(1, next - Date.now())
            statusTimer.restart()
        }
        function expire() {
            var now = Date.now()
            var silent = []
            for (var sn in deadlines) {
                if (deadlines[sn] <= now)
                    silent.push(sn)
            }
            silent.forEach(function (sn) { delete deadlines[sn] })
            schedule()
            silent.forEach(function (sn) { mainWindow.robotStatus(sn, "offline") })
        }
        function heard(account, msg) {
            if (pending === 0 || deadlines[account] === undefined)
                return
            var document = Dispatcher.parseMessage(msg)
            if (document !== null && document.title === "response_robot_status")
                forget(account)
        }
    }
    Timer {
        id: statusTimer
        objectName: "statusTimer"
        onTriggered: statusCheck.expire()
    }
    Connections {
        target: agoraSigEngine
        function onMessageInstantReceive(account, uid, msg) { statusCheck.heard(account, msg) }
        function onMessageChannelReceive(channelID, account, uid, msg) { statusCheck.heard(account, msg) }
    }

    // ------------------------------------------------------------ the face

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        Text {
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            text: qsTr("Robots") + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontTitle
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        Rectangle {
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            visible: list.shownCount > 0
            width: summary.implicitWidth + 20
            height: 24
            radius: 12
            color: Theme.surfaceAlt
            border.color: Theme.border
            Text {
                id: summary
                objectName: "robotListSummary"
                anchors.centerIn: parent
                text: qsTr("%1 of %2 online").arg(list.onlineCount).arg(list.shownCount) + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontSmall
                color: Theme.textSecondary
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.divider
        }
    }

    ListView {
        id: view
        objectName: "robotListView"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top
                  topMargin: 6; bottomMargin: 6 }
        clip: true
        model: shownRobots
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: RobotItem {
            width: view.width
            sn: model.sn
            name: model.name
            status: model.status
            enciphered: model.msg_encrypt === 1
            selected: model.sn === mainWindow.tolvoSn
            onLeftClicked: list.selectRobot(sn)
            onRightClicked: {
                var at = mapToItem(list, atX, atY)
                robotMenu.sn = sn
                robotMenu.x = Math.min(at.x, list.width - robotMenu.width - 4)
                robotMenu.y = at.y
                robotMenu.open()
            }
        }
    }

    Column {
        objectName: "robotListEmpty"
        anchors.centerIn: view
        visible: list.shownCount === 0
        spacing: 10
        width: parent.width - 48
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.surfaceAlt
            TolvoIcon {
                anchors.centerIn: parent
                name: "robot"
                size: 36
                color: Theme.textDisabled
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No robot") + tolvoTranslator.emptyString
            font.pixelSize: Theme.fontLabel
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Link a robot now!") + tolvoTranslator.emptyString
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontBody
            color: Theme.textSecondary
        }
    }

    Popup {
        id: robotMenu
        objectName: "robotMenu"
        property string sn
        padding: 6
        width: 200
        background: Rectangle {
            radius: Theme.radiusLarge
            color: Theme.surface
            border.color: Theme.border
        }
        contentItem: MenuRow {
            objectName: "robotMenuDelete"
            iconName: "trash"
            text: qsTr("Delete robot") + tolvoTranslator.emptyString
            onClicked: {
                robotMenu.close()
                list.askDeletion(robotMenu.sn)
            }
        }
    }

    Item {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 72
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: Theme.divider
        }
        TolvoButton {
            objectName: "linkRobotButton"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                      leftMargin: 20; rightMargin: 20 }
            iconName: "plus"
            text: qsTr("Link a robot") + tolvoTranslator.emptyString
            onClicked: list.linkRobot()
        }
    }
}
