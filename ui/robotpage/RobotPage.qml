import QtQuick 2.15
import "../common/Theme.js" as Theme

// The console's home page: the list of bound robots on the left and, in the
// middle, the selected robot's panel, its notice panel, or nothing chosen.
Item {
    id: robotPage
    objectName: "robotPage"

    property bool listShown: true

    readonly property url defaultCentre: "qrc:/ui/robotpage/RobotPageDefault.qml"
    readonly property url robotLocationPage: "qrc:/ui/remotectrl/RobotLocation.qml"

    function openBinding(serial) {
        bindLoader.serial = serial === undefined ? "" : serial
        bindLoader.active = true
    }

    // The panel follows the selected robot: another robot, or the robot's
    // passage between panel and notice panel, builds the centre afresh.
    function showCentre(rebuild) {
        var source = mainWindow.tolvoSn === "" ? defaultCentre : mainWindow.robotPageCentreSource
        if (!rebuild && String(centre.source) === String(source) && centre.robotSn === mainWindow.tolvoSn)
            return
        centre.source = ""
        centre.robotSn = mainWindow.tolvoSn
        centre.source = source
    }
    Component.onCompleted: showCentre(true)
    Connections {
        target: mainWindow
        function onTolvoSnChanged() { Qt.callLater(robotPage.showCentre, false) }
        function onRobotPageCentreSourceChanged() { Qt.callLater(robotPage.showCentre, false) }
    }

    // Windows that later versions add open through here; until then the
    // operator is told so.
    function openWindow(loader, url, properties, title) {
        var component = Qt.createComponent(url)
        var available = component.status !== Component.Error
        component.destroy()
        if (!available) {
            tolvoMsgBox.show(title, qsTr("This window is not available in this version of the console yet.")
                             + tolvoTranslator.emptyString)
            return false
        }
        loader.setSource(url, properties)
        return true
    }

    // The remote navigation page, given the robot's get_position reply.
    function openRobotLocation(sn, position) {
        openWindow(locationLoader, robotLocationPage, { "sn": sn, "position": position },
                   qsTr("Current location") + tolvoTranslator.emptyString)
    }

    function powerOff(sn) {
        powerOffNotice.start(sn)
    }

    RobotList {
        id: robotList
        anchors { top: parent.top; bottom: parent.bottom }
        x: robotPage.listShown ? 0 : -width
        width: 280
        Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        onLinkRobot: robotPage.openBinding("")
    }
    Rectangle {
        anchors { left: robotList.right; top: parent.top; bottom: parent.bottom }
        width: 1
        color: Theme.border
    }

    Loader {
        id: centre
        objectName: "robotPageCentre"
        property string robotSn: ""
        anchors { left: robotList.right; leftMargin: 1; right: parent.right; top: parent.top; bottom: parent.bottom }
    }

    // The handle that hides and shows the list.
    ListHandle {
        id: handle
        objectName: "robotListHandle"
        anchors { left: robotList.right; verticalCenter: parent.verticalCenter }
        z: 5
        listShown: robotPage.listShown
        onClicked: robotPage.listShown = !robotPage.listShown
    }

    PowerOffNotice { id: powerOffNotice }

    Loader {
        id: locationLoader
        objectName: "robotLocationLoader"
        anchors.fill: parent
        z: 600
    }
    Connections {
        target: locationLoader.item
        ignoreUnknownSignals: true
        function onClosed() { locationLoader.source = "" }
    }

    Loader {
        id: bindLoader
        objectName: "bindRobotLoader"
        property string serial: ""
        anchors.fill: parent
        z: 700
        active: false
        sourceComponent: BindRobot {
            serial: bindLoader.serial
            onBound: robotPage.showCentre(true)
            onClosed: bindLoader.active = false
        }
    }
}
