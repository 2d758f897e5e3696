import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "../common/Theme.js" as Theme

// The settings dialog of the operator's menu: interface language, the
// program version and the way to a newer one.
ModalLayer {
    id: page
    objectName: "settingPage"
    visible: true
    signal closed()

    function initialLanguage() {
        if (tolvoTranslator.isSimpleCN())
            return "zh_CN"
        return tolvoTranslator.isThailand() ? "th_TH" : "en"
    }
    property string chosenLanguage: initialLanguage()

    Component.onCompleted: mainWindow.storeSoftwareVersion()
    Connections {
        target: mainWindow
        function onSoftwareVersionChanged() { mainWindow.storeSoftwareVersion() }
    }

    function accept() {
        if (chosenLanguage !== "" && chosenLanguage !== tolvoTranslator.getLanguage()) {
            tolvoTranslator.installTranslator(chosenLanguage)
            mainWindow.reloadJson()
        }
        page.closed()
    }

    function updateLink() {
        return tolvoTranslator.isEnglish() || tolvoTranslator.isThailand() ? "updateInternational" : "updateChinese"
    }

    ButtonGroup { id: languages }

    DialogCard {
        anchors.centerIn: parent
        width: 480
        title: qsTr("Settings") + tolvoTranslator.emptyString
        closable: true
        onCloseClicked: page.closed()

        Column {
            width: parent.width
            spacing: 14
            Text {
                text: qsTr("Language") + tolvoTranslator.emptyString
                font.pixelSize: Theme.fontBody
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
            Row {
                spacing: 10
                Repeater {
                    model: [
                        { "language": "zh_CN", "label": "简体中文", "name": "languageChinese" },
                        { "language": "en", "label": qsTr("English") + tolvoTranslator.emptyString, "name": "languageEnglish" },
                        { "language": "th_TH", "label": qsTr("Thai") + tolvoTranslator.emptyString, "name": "languageThai" }
                    ]
                    delegate: RadioCheck {
                        objectName: modelData.name
                        ButtonGroup.group: languages
                        text: modelData.label
                        checked: page.chosenLanguage === modelData.language
                        onClicked: page.chosenLanguage = modelData.language
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Item {
                width: parent.width
                height: 36
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: qsTr("Version") + tolvoTranslator.emptyString
                        font.pixelSize: Theme.fontSmall
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "settingVersion"
                        text: tolvoApp.getAppVersion()
                        font.pixelSize: Theme.fontBody
                        color: Theme.textPrimary
                    }
                }
                TolvoButton {
                    objectName: "checkUpdate"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    kind: "secondary"
                    iconName: "external-link"
                    text: qsTr("Check for update") + tolvoTranslator.emptyString
                    onClicked: mainWindow.openInstallationLink(page.updateLink())
                }
            }
        }

        buttons: [
            TolvoButton {
                objectName: "settingCancel"
                kind: "secondary"
                text: qsTr("Cancel") + tolvoTranslator.emptyString
                onClicked: page.closed()
            },
            TolvoButton {
                objectName: "settingOk"
                text: qsTr("OK") + tolvoTranslator.emptyString
                onClicked: page.accept()
            }
        ]
    }
}
