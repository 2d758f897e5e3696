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

    function field(name) {
        return String(Tolvo.getJsonField(mainWindow.contactConfigText, name))
    }

    component ContactLine: Row {
        property string iconName
        property string label
        property string value
        property string objectNameOfValue
        spacing: 10
        height: 28
        TolvoIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.iconName
            size: 18
            color: Theme.active
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 200
            text: parent.label
            font.pixelSize: Theme.fontBody
            color: Theme.textSecondary
        }
        TextEdit {
            objectName: parent.objectNameOfValue
            anchors.verticalCenter: parent.verticalCenter
            text: parent.value
            readOnly: true
            selectByMouse: true
            font.pixelSize: Theme.fontBody
            color: Theme.textPrimary
        }
    }

    DialogCard {
        anchors.centerIn: parent
        width: 560
        title: qsTr("Contact Us") + tolvoTranslator.emptyString
        closable: true
        onCloseClicked: page.closed()

        Column {
            width: parent.width
            spacing: 8
            Text {
                text: qsTr("After-sales Service(Mainland China)") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontLabel
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            ContactLine {
                iconName: "phone"
                label: qsTr("Hotline:") + tolvoTranslator.emptyString
                value: page.field("HotLine")
                objectNameOfValue: "contactHotLine"
            }
            ContactLine {
                iconName: "mail"
                label: qsTr("E-mail:") + tolvoTranslator.emptyString
                value: page.field("MainlandEmail")
                objectNameOfValue: "contactMainlandEmail"
            }
            ContactLine {
                iconName: "brand-wechat"
                label: qsTr("WeChat Official Account:") + tolvoTranslator.emptyString
                value: page.field("WeChat")
                objectNameOfValue: "contactWeChat"
            }
            Item { width: 1; height: 10 }
            Text {
                text: qsTr("After-sales Service(Excluding Mainland China)") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontLabel
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            ContactLine {
                iconName: "mail"
                label: qsTr("E-mail:") + tolvoTranslator.emptyString
                value: page.field("ForeignEmail")
                objectNameOfValue: "contactForeignEmail"
            }
            Item { width: 1; height: 4 }
        }
        buttons: TolvoButton {
            objectName: "contactOk"
            text: qsTr("OK") + tolvoTranslator.emptyString
            onClicked: page.closed()
        }
    }
}
