import QtQuick 2.15
import QtQuick.Window 2.15

// The console's main window. Its navigation, pages and shutdown arrive with
// the screens; until then it shows what is running.
Window {
    id: mainWindow
    objectName: "mainWindow"
    visible: true
    width: 1380
    height: 820
    title: "Tolvo Console"
    color: "#F3F5F9"

    Text {
        objectName: "startupText"
        anchors.centerIn: parent
        text: "Tolvo Console " + tolvoApp.getAppVersion()
        font.pixelSize: 28
        color: "#4A4D5B"
    }

    Connections {
        target: tolvoApp
        function onSigResetWindowPos() {
            mainWindow.showNormal()
            mainWindow.raise()
            mainWindow.requestActivate()
            mainWindow.x = Screen.width / 2 - mainWindow.width / 2
            mainWindow.y = Screen.height / 2 - mainWindow.height / 2
        }
    }
}
