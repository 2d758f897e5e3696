import QtQuick 2.15
import QtWebEngine 1.10
import "../common"
import "../common/Theme.js" as Theme

// The privacy agreement and the terms of service. While consent is missing the
// operator agrees or declines (which ends the program); afterwards the page
// only shows the documents.
ModalLayer {
    id: page
    objectName: "privacyPage"
    property bool agreed: false
    property int tab: 0
    signal declined()

    onVisibleChanged: {
        if (visible) {
            agreed = tolvoApp.isAgreeGdpr()
            tab = 0
        }
    }

    readonly property string language: tolvoTranslator.isSimpleCN() ? "zh" : "en"

    Item {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 920)
        height: Math.min(parent.height - 60, 680)

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusLarge
            color: Theme.surface
        }

        Row {
            id: tabs
            anchors { left: parent.left; leftMargin: 24; top: parent.top }
            height: 60
            spacing: 8
            Repeater {
                model: [qsTr("隐私协议") + tolvoTranslator.emptyString, qsTr("服务条款") + tolvoTranslator.emptyString]
                delegate: NavItem {
                    objectName: index === 0 ? "privacyTab" : "termsTab"
                    implicitHeight: 60
                    text: modelData
                    iconName: index === 0 ? "shield-check" : "file-text"
                    active: page.tab === index
                    onClicked: page.tab = index
                }
            }
        }
        IconButton {
            objectName: "privacyClose"
            visible: page.agreed
            anchors { right: parent.right; rightMargin: 14; top: parent.top; topMargin: 14 }
            iconName: "x"
            onClicked: page.visible = false
        }
        Rectangle {
            id: rule
            anchors { left: parent.left; right: parent.right; top: tabs.bottom }
            height: 1
            color: Theme.divider
        }

        WebEngineView {
            id: document
            objectName: "privacyDocument"
            anchors { left: parent.left; right: parent.right; top: rule.bottom; bottom: footer.top
                      leftMargin: 1; rightMargin: 1 }
            url: page.visible ? "qrc:/ui/data/" + (page.tab === 0 ? "privacy" : "service") + "_content_"
                                + page.language + ".html"
                              : "about:blank"
            settings.javascriptEnabled: false
            settings.localContentCanAccessRemoteUrls: false
            // Links of the documents (mail addresses) open outside the console.
            onNavigationRequested: {
                if (request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation) {
                    Qt.openUrlExternally(request.url)
                    request.action = WebEngineNavigationRequest.IgnoreRequest
                }
            }
        }

        Item {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: page.agreed ? 16 : 72
            Rectangle {
                visible: !page.agreed
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 1
                color: Theme.divider
            }
            Row {
                visible: !page.agreed
                anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
                spacing: 12
                TolvoButton {
                    objectName: "privacyDecline"
                    kind: "secondary"
                    text: qsTr("不同意") + tolvoTranslator.emptyString
                    onClicked: {
                        tolvoApp.setAgreeGdpr(false)
                        page.declined()
                    }
                }
                TolvoButton {
                    objectName: "privacyAgree"
                    text: qsTr("同意") + tolvoTranslator.emptyString
                    onClicked: {
                        tolvoApp.setAgreeGdpr(true)
                        page.agreed = true
                        page.visible = false
                    }
                }
            }
        }
    }
}
