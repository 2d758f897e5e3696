import QtQuick 2.15
import "Theme.js" as Theme
import "TextMarkup.js" as TextMarkup

// A short notice in the middle of the window. "Info" and timed warnings close
// after three seconds; warnings and errors stay until clicked.
ModalLayer {
    id: toast
    property string type
    property string text
    dim: false
    onBackgroundClicked: toast.visible = false

    function show(type, text) {
        toast.type = type
        toast.text = text
        toast.visible = true
        if (type === tolvoConstant.type_info || type === tolvoConstant.type_timer_warn)
            closeTimer.restart()
        else
            closeTimer.stop()
    }
    function hide() {
        closeTimer.stop()
        toast.visible = false
    }

    Timer {
        id: closeTimer
        interval: 3000
        onTriggered: toast.visible = false
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, Math.max(260, message.implicitWidth + 96))
        height: Math.max(64, message.paintedHeight + 36)
        radius: Theme.radiusLarge
        color: "#E6262A33"
        TolvoIcon {
            id: badge
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            size: 26
            name: toast.type === tolvoConstant.type_info ? "status-success"
                : (toast.type === tolvoConstant.type_warn || toast.type === tolvoConstant.type_timer_warn)
                  ? "status-warning" : "status-error"
            color: toast.type === tolvoConstant.type_info ? Theme.success
                 : (toast.type === tolvoConstant.type_warn || toast.type === tolvoConstant.type_timer_warn)
                   ? Theme.warning : Theme.danger
        }
        Text {
            id: message
            objectName: "toastText"
            anchors { left: badge.right; leftMargin: 14; right: parent.right; rightMargin: 24
                      verticalCenter: parent.verticalCenter }
            text: TextMarkup.styled(toast.text)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontLabel
            color: "#FFFFFF"
        }
    }
}
