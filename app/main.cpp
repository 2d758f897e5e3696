/*
 * Brings the console up in a fixed order and runs it until the event loop ends. The web engine
 * comes before the application object, and the crash handler, font and translation come before the
 * QML engine. The C++ services are then handed to QML as context properties, so the screens reach
 * them by name.
 */
#include "app/CrashHandler.h"
#include "app/InstallationLinks.h"
#include "app/QTolvoCtrlApp.h"
#include "app/TestProbe.h"
#include "app/TolvoDBAdm.h"
#include "app/TolvoPathAdm.h"
#include "app/TolvoTranslator.h"
#include "cloud/TolvoHttpAdm_Aliyun.h"
#include "content/FileCopierAdm.h"
#include "content/SortFilterProxyModel.h"
#include "robotlink/AgoraSigEngine.h"
#include "video/AVideoWidget.h"
#include "video/AgoraRtcEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>
#include <QUrl>
#include <QtWebEngine>

namespace {
// The design font is Microsoft YaHei; on Linux the nearest installed CJK
// family takes its place so Chinese text renders in one consistent face.
QString applicationFontFamily()
{
    const QString preferred = QStringLiteral("微软雅黑");
    const QFontDatabase fonts;
    const QStringList families = fonts.families();
    if (families.contains(preferred))
        return preferred;
    // The list is in order of preference: the first installed family wins.
    for (const char *candidate : { "Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                                   "Source Han Sans SC", "Droid Sans Fallback" })
        if (families.contains(QString::fromUtf8(candidate)))
            return QString::fromUtf8(candidate);
    const QStringList chinese = fonts.families(QFontDatabase::SimplifiedChinese);
    // Without a Chinese family the preferred name is kept, and Qt picks a substitute when it
    // draws.
    return chinese.isEmpty() ? preferred : chinese.first();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QtWebEngine::initialize(); // before the application object, as the web view requires

    QTolvoCtrlApp app(argc, argv);
    // This exit comes before the crash handler, the database and the QML engine are set up, so a
    // process that ends here touches none of them.
    if (app.isRunning())
        return 0;

    CrashHandler::install(TolvoPathAdm::storageRoot() + "/Log");

    QFont font;
    font.setPointSize(14);
    font.setFamily(applicationFontFamily());
    QApplication::setFont(font);

    // Before the engine exists, so that the first texts shown are translated.
    const QString language = TolvoDBAdm::getInstance()->getAppLanguage();
    // A stored language that is not supported still gives translated texts, as installTranslator()
    // then loads the English catalogue.
    TolvoTranslator::getInstance()->installTranslator(language);

    qmlRegisterType<AVideoWidget>("AVideoWidget", 1, 0, "AVideoWidget");
    qmlRegisterType<SortFilterProxyModel>("SortFilterProxyModel", 1, 0, "SortFilterProxyModel");

    // Declared outside the block so that the result survives the engine. The block destroys the
    // engine and its QML objects while app, and the objects it owns, still exist.
    int exitCode = 0;
    {
        QQmlApplicationEngine engine;
        // QML's local storage databases are kept under this path, so it is set before any QML
        // runs.
        engine.setOfflineStoragePath(TolvoPathAdm::storageRoot());
        QQmlContext *context = engine.rootContext();
        context->setContextProperty("tolvoApp", &app);
        context->setContextProperty("tolvoPathAdm", TolvoPathAdm::getInstance());
        context->setContextProperty("agoraSigEngine", AgoraSigEngine::getInstance());
        // Owned by app rather than by the engine, so it outlives the bindings that use it.
        context->setContextProperty("agoraRtcEngine", new AgoraRtcEngine(&app));
        context->setContextProperty("storagePath", QUrl::fromLocalFile(TolvoPathAdm::storageRoot()).toString());
        context->setContextProperty("tolvoTranslator", TolvoTranslator::getInstance());
        context->setContextProperty("tolvoDBAdm", TolvoDBAdm::getInstance());
        context->setContextProperty("fileCopierAdm", new FileCopierAdm(&app));
        context->setContextProperty("tolvoHttpAdm", TolvoHttpAdm_Aliyun::getInstance());
        // Beyond the console's published services: the vendor web addresses of the installation.
        context->setContextProperty("installationLinks", new InstallationLinks(&app));

        // Loaded after the last context property is set, because bindings look these names up
        // while the file is being loaded.
        engine.load(QUrl(QStringLiteral("qrc:/ui/main.qml")));
        TestProbe::startIfRequested(&app);

        exitCode = app.exec();
    }
    return exitCode;
}
