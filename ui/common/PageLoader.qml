import QtQuick 2.15

// Loads one screen of the console from qrc:/ui/<pageFile>. A screen that this
// build does not contain shows the placeholder page instead.
Loader {
    id: loader
    property string pageFile
    property string pageTitle
    readonly property bool missing: sourceComponent === placeholder

    source: pageFile === "" ? "" : "qrc:/ui/" + pageFile

    onStatusChanged: {
        if (status === Loader.Error) {
            console.log("PageLoader: page not available yet:", pageFile)
            sourceComponent = placeholder
        }
    }

    Component {
        id: placeholder
        PlaceholderPage { title: loader.pageTitle }
    }
}
