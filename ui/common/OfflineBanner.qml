import QtQuick 2.15
import QtQuick.Window 2.15
import "Theme.js" as Theme

// The warning strip shown while the console has no messaging link. A tool
// window of its own, so it stays above the pages and overlays of the window.
Window {
    id: banner
    property Item anchorItem
    property bool wanted: false

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.WindowStaysOnTopHint
    color: Theme.offlineBanner
    width: anchorItem ? anchorItem.width : 600
    height: 36
    visible: wanted && anchorItem !== null && transientParent !== null && transientParent.visible
             && transientParent.visibility !== Window.Minimized

    function place() {
        if (!anchorItem || !transientParent)
            return
        var topLeft = anchorItem.mapToGlobal(0, 0)
        x = topLeft.x
        y = topLeft.y + Theme.pageTop
    }
    onVisibleChanged: place()
    onWidthChanged: place()
    Connections {
        target: banner.transientParent
        function onXChanged() { banner.place() }
        function onYChanged() { banner.place() }
        function onWidthChanged() { banner.place() }
        function onHeightChanged() { banner.place() }
    }

    Rectangle {
        objectName: "offlineBanner"
        anchors.fill: parent
        color: Theme.offlineBanner
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: "#F2C98A"
        }
        Row {
            anchors.centerIn: parent
            spacing: 10
            TolvoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "wifi-off"
                size: 18
                color: Theme.offlineBannerText
            }
            Text {
                objectName: "offlineBannerText"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("The network is not available, please check your network Settings.")
                      + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontBody
                color: Theme.offlineBannerText
            }
        }
    }
}
