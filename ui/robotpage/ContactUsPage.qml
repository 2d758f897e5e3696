import QtQuick 2.15
import "../common"
import "../common/Theme.js" as Theme
import "../common/tolvo.js" as Tolvo

// The vendor's after-sales contacts, from the compiled-in contact configuration.
ModalLayer {
    id: page
    objectName: "contactUsPage"
    visible: true
    signal closed()

    // Both groups line their values up behind the longest label.
    readonly property real labelWidth: weChatLabel.implicitWidth

    function field(name) {
        return String(Tolvo.getJsonField(mainWindow.contactConfigText, name))
    }

    DialogCard {
        anchors.centerIn: parent
        width: 560
        title: qsTr("Contact Us") + tolvoTranslator.emptyString
        closable: true
        onCloseClicked: page.closed()

        Column {
            width: parent.width
            spacing: 12
            Text {
                text: qsTr("After-sales Service(Mainland China)") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontLabel
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Grid {
                columns: 3
                columnSpacing: 12
                rowSpacing: 12
                leftPadding: 4
                verticalItemAlignment: Grid.AlignVCenter

                TolvoIcon { name: "phone"; size: 18; color: Theme.active }
                Text {
                    width: page.labelWidth
                    text: qsTr("Hotline:") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    color: Theme.textSecondary
                }
                TextEdit {
                    objectName: "contactHotLine"
                    text: page.field("HotLine")
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: Theme.fontBody
                    color: Theme.textPrimary
                }

                TolvoIcon { name: "mail"; size: 18; color: Theme.active }
                Text {
                    width: page.labelWidth
                    text: qsTr("E-mail:") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    color: Theme.textSecondary
                }
                TextEdit {
                    objectName: "contactMainlandEmail"
                    text: page.field("MainlandEmail")
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: Theme.fontBody
                    color: Theme.textPrimary
                }

                TolvoIcon { name: "brand-wechat"; size: 18; color: Theme.active }
                Text {
                    id: weChatLabel
                    text: qsTr("WeChat Official Account:") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    color: Theme.textSecondary
                }
                TextEdit {
                    objectName: "contactWeChat"
                    text: page.field("WeChat")
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: Theme.fontBody
                    color: Theme.textPrimary
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Text {
                text: qsTr("After-sales Service(Excluding Mainland China)") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontLabel
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Grid {
                columns: 3
                columnSpacing: 12
                leftPadding: 4
                verticalItemAlignment: Grid.AlignVCenter

                TolvoIcon { name: "mail"; size: 18; color: Theme.active }
                Text {
                    width: page.labelWidth
                    text: qsTr("E-mail:") + tolvoTranslator.emptyString
                    font.pixelSize: Theme.fontBody
                    color: Theme.textSecondary
                }
                TextEdit {
                    objectName: "contactForeignEmail"
                    text: page.field("ForeignEmail")
                    readOnly: true
                    selectByMouse: true
                    font.pixelSize: Theme.fontBody
                    color: Theme.textPrimary
                }
            }
        }
        buttons: TolvoButton {
            objectName: "contactOk"
            text: qsTr("OK") + tolvoTranslator.emptyString
            onClicked: page.closed()
        }
    }
}
