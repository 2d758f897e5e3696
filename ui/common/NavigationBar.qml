import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "Theme.js" as Theme

// The title and navigation bar of the frameless main window: logo, pages, sync
// bubble, the operator's menu, window buttons and the cloud platform link.
// Dragging it moves the window; a double click maximises or restores it.
Rectangle {
    id: bar
    property int currentIndex: 0
    property bool mapHidden: false
    property string companyName
    property int syncCount: 0
    property bool maximized: false

    signal switchPage(int pageIdx)
    signal editCompany()
    signal openSettings()
    signal openHelp()
    signal openContact()
    signal openTerms()
    signal toggleSync()
    signal openCloudPlatform()
    signal minimise()
    signal toggleMaximise()
    signal closeWindow()

    height: Theme.navHeight
    color: Theme.surface

    MouseArea {
        id: dragArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        property point pressedAt
        property point windowAt
        property bool systemMove: false
        onPressed: {
            var window = bar.Window.window
            systemMove = window.startSystemMove()
            pressedAt = mapToGlobal(mouse.x, mouse.y)
            windowAt = Qt.point(window.x, window.y)
        }
        onPositionChanged: {
            if (systemMove || bar.maximized)
                return
            var now = mapToGlobal(mouse.x, mouse.y)
            bar.Window.window.x = windowAt.x + now.x - pressedAt.x
            bar.Window.window.y = windowAt.y + now.y - pressedAt.y
        }
        onDoubleClicked: bar.toggleMaximise()
    }

    Row {
        id: brand
        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
        spacing: 10
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "../images/logo.svg"
            sourceSize: Qt.size(34, 34)
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: "Tolvo"
                font.pixelSize: 19
                font.weight: Font.Bold
                color: Theme.textPrimary
            }
            Text {
                text: qsTr("Robot Console") + tolvoTranslator.emptyString
                font.pixelSize: 11
                color: Theme.textSecondary
            }
        }
    }

    Row {
        id: pages
        anchors { left: brand.right; leftMargin: 28; top: parent.top; bottom: parent.bottom }
        spacing: 2
        NavItem {
            objectName: "navRobot"
            text: qsTr("Robot") + tolvoTranslator.emptyString
            iconName: "robot"
            active: bar.currentIndex === 0
            onClicked: bar.switchPage(0)
        }
        NavItem {
            objectName: "navFunctionSettings"
            text: qsTr("Function Settings") + tolvoTranslator.emptyString
            iconName: "adjustments-horizontal"
            active: bar.currentIndex === 5
            onClicked: bar.switchPage(5)
        }
        NavItem {
            objectName: "navInteraction"
            visible: false
            text: qsTr("Interation") + tolvoTranslator.emptyString
            iconName: "message-chatbot"
            active: bar.currentIndex === 1
            onClicked: bar.switchPage(1)
        }
        NavItem {
            objectName: "navUsers"
            visible: false
            text: qsTr("Users ") + tolvoTranslator.emptyString
            iconName: "users"
            active: bar.currentIndex === 2
            onClicked: bar.switchPage(2)
        }
        NavItem {
            objectName: "navMap"
            visible: !bar.mapHidden
            text: qsTr("Map ") + tolvoTranslator.emptyString
            iconName: "map-2"
            active: bar.currentIndex === 3
            onClicked: bar.switchPage(3)
        }
        NavItem {
            objectName: "navCentralControl"
            text: qsTr("Center-control") + tolvoTranslator.emptyString
            iconName: "layout-grid"
            active: bar.currentIndex === 4
            onClicked: bar.switchPage(4)
        }
    }

    Row {
        id: windowButtons
        anchors { right: parent.right; top: parent.top }
        WindowButton {
            objectName: "minimiseButton"
            iconName: "minus"
            onClicked: bar.minimise()
        }
        WindowButton {
            objectName: "maximiseButton"
            iconName: bar.maximized ? "copy" : "square"
            onClicked: bar.toggleMaximise()
        }
        WindowButton {
            objectName: "closeButton"
            iconName: "x"
            closeButton: true
            onClicked: bar.closeWindow()
        }
    }

    AbstractButton {
        id: cloudLink
        objectName: "cloudPlatformLink"
        anchors { right: parent.right; rightMargin: 14; bottom: parent.bottom; bottomMargin: 8 }
        hoverEnabled: true
        implicitWidth: linkRow.implicitWidth
        implicitHeight: 20
        onClicked: bar.openCloudPlatform()
        contentItem: Row {
            id: linkRow
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Business cloud platform") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontSmall
                font.underline: cloudLink.hovered
                color: Theme.active
            }
            TolvoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "external-link"
                size: 13
                color: Theme.active
            }
        }
    }

    Row {
        id: tools
        anchors { right: parent.right; verticalCenter: parent.verticalCenter
                  rightMargin: Math.max(windowButtons.width, cloudLink.width + 14) + 18 }
        spacing: 10

        IconButton {
            id: syncBubble
            objectName: "syncBubble"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 40
            implicitHeight: 40
            iconName: "cloud-upload"
            iconSize: 22
            ToolTip.text: qsTr("Sync List") + tolvoTranslator.emptyString
            onClicked: bar.toggleSync()
            Rectangle {
                objectName: "syncCount"
                visible: bar.syncCount > 0
                anchors { right: parent.right; top: parent.top; rightMargin: -2; topMargin: 0 }
                height: 18
                width: Math.max(18, countText.implicitWidth + 10)
                radius: 9
                color: Theme.danger
                border.color: Theme.surface
                border.width: 2
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: bar.syncCount > 99 ? "99+" : bar.syncCount
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "#FFFFFF"
                }
            }
        }

        AbstractButton {
            id: avatar
            objectName: "avatarButton"
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            implicitHeight: 44
            implicitWidth: avatarRow.implicitWidth + 20
            onClicked: menu.opened ? menu.close() : menu.open()
            background: Rectangle {
                radius: 22
                color: avatar.hovered || menu.opened ? Theme.surfaceAlt : "transparent"
            }
            contentItem: Item {
                Row {
                    id: avatarRow
                    anchors.centerIn: parent
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        radius: 16
                        color: Theme.activeTint
                        TolvoIcon {
                            anchors.centerIn: parent
                            name: "user-circle"
                            size: 22
                            color: Theme.active
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 160)
                        elide: Text.ElideRight
                        text: bar.companyName !== "" ? bar.companyName
                                                     : qsTr("No company") + tolvoTranslator.emptyString
                        font.pixelSize: Theme.fontBody
                        color: Theme.textPrimary
                    }
                    TolvoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-down"
                        size: 14
                        color: Theme.textSecondary
                    }
                }
            }

            Popup {
                id: menu
                y: avatar.height + 6
                x: avatar.width - width
                padding: 6
                width: 260
                background: Rectangle {
                    radius: Theme.radiusLarge
                    color: Theme.surface
                    border.color: Theme.border
                }
                contentItem: Column {
                    spacing: 2
                    MenuRow {
                        objectName: "menuCompany"
                        width: parent.width
                        iconName: "building"
                        emphasised: true
                        text: bar.companyName !== "" ? bar.companyName
                                                     : qsTr("No company") + tolvoTranslator.emptyString
                        onClicked: { menu.close(); bar.editCompany() }
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                    MenuRow {
                        objectName: "menuSettings"
                        width: parent.width
                        iconName: "settings"
                        text: qsTr("Settings") + tolvoTranslator.emptyString
                        onClicked: { menu.close(); bar.openSettings() }
                    }
                    MenuRow {
                        objectName: "menuHelp"
                        width: parent.width
                        iconName: "help-circle"
                        text: qsTr("Help") + tolvoTranslator.emptyString
                        onClicked: { menu.close(); bar.openHelp() }
                    }
                    MenuRow {
                        objectName: "menuContact"
                        width: parent.width
                        iconName: "headset"
                        text: qsTr("Contact Us") + tolvoTranslator.emptyString
                        onClicked: { menu.close(); bar.openContact() }
                    }
                    MenuRow {
                        objectName: "menuTerms"
                        width: parent.width
                        iconName: "file-text"
                        text: qsTr("服务与条款") + tolvoTranslator.emptyString
                        onClicked: { menu.close(); bar.openTerms() }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.border
    }
}
