// The storage tree, setting.ini and the installation settings, in a private
// XDG_CONFIG_HOME.
#include "app/CbSettings.h"
#include "app/InstallationSettings.h"
#include "app/TolvoPathAdm.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// Points at the directory that main() keeps on its stack, so it is valid only while main() runs.
// Every expected path in this test is built from it through root().
static QTemporaryDir *g_home;

class TstStorage : public QObject
{
    Q_OBJECT
    QString root() const { return g_home->path() + "/config/tst_storage"; }
    // Covers the media folders and their JSON files. root() ends in tst_storage, the same
    // directory main() fills with setting.ini, so the two names have to change together.
    QString ts() const { return root() + "/TypicalSetting"; }

private slots:
    void storageRootFollowsXdgConfigHome()
    {
        QCOMPARE(TolvoPathAdm::storageRoot(), root());
    }

    void pathServiceCreatesTheTree()
    {
        TolvoPathAdm::getInstance();
        // The empty entry stands for the storage root itself. The directory is passed on as the
        // failure message, so a failing run names the one that is missing.
        for (const char *dir : { "", "/private/Core-1-5", "/private/Core-1-5/editor", "/Databases", "/Log",
                                 "/TempData", "/TypicalSetting", "/TypicalSetting/GreetMedia",
                                 "/TypicalSetting/Advertise", "/TypicalSetting/TimerMedia" })
            QVERIFY2(QDir(root() + dir).exists(), dir);
        QVERIFY(!QDir(ts() + "/LocalTalk").exists()); // only on request
    }

    void pathOperations_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // The service is called here, while the table is built; pathOperations() then only
        // compares the two stored strings of each row.
        TolvoPathAdm *p = TolvoPathAdm::getInstance();
        QTest::newRow("typical setting") << p->getDirTypicalSetting() << ts();
        QTest::newRow("database") << p->getDirDatabase() << root() + "/Databases";
        QTest::newRow("editor is private") << p->getDirEditor() << root() + "/private/Core-1-5/editor";
        QTest::newRow("log") << p->getDirLog() << root() + "/Log";
        QTest::newRow("temp data") << p->getDirTempData() << root() + "/TempData";
        QTest::newRow("advertise") << p->getDirAdvertise() << ts() + "/Advertise";
        QTest::newRow("timer") << p->getDirTimer() << ts() + "/TimerMedia";
        QTest::newRow("greet") << p->getDirWelcomeMedia() << ts() + "/GreetMedia";
        QTest::newRow("ad json") << p->adJsonFilePath("spring") << ts() + "/Advertise/spring.json";
        QTest::newRow("greet json") << p->greetJsonFilePath("g") << ts() + "/GreetMedia/g.json";
        QTest::newRow("timer json") << p->timerJsonFilePath("t") << ts() + "/TimerMedia/t.json";
        // This asks only for a file name inside LocalTalk. The directory itself is first created
        // by the media test further down, which also removes it again.
        QTest::newRow("talk json") << p->talkJsonFilePath("k") << ts() + "/LocalTalk/k.json";
        QTest::newRow("download map") << p->downloadMapJsonFilePath() << root() + "/TempData/downloadMap.json";
        QTest::newRow("file path") << p->filePath("/a/b", "c.txt") << "/a/b/c.txt";
        QTest::newRow("private dir") << p->getPrivateDir() << root() + "/private/Core-1-5";
    }
    void pathOperations()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void mediaDirectoriesAreMadeOnRequest()
    {
        TolvoPathAdm *p = TolvoPathAdm::getInstance();
        // An empty name gives the parent directory and no subdirectory, while "sale" gives a
        // subdirectory that exists as soon as the call returns.
        QCOMPARE(p->getDirAdvertiseMedia(""), ts() + "/Advertise");
        QCOMPARE(p->getDirAdvertiseMedia("sale"), ts() + "/Advertise/sale");
        QVERIFY(QDir(ts() + "/Advertise/sale").exists());
        QCOMPARE(p->getDirTimerMedia("42"), ts() + "/TimerMedia/42");
        QVERIFY(QDir(ts() + "/TimerMedia/42").exists());
        QCOMPARE(p->getDirTalkMedia("fromRobot", ""), ts() + "/LocalTalk/fromRobot");
        QVERIFY(QDir(ts() + "/LocalTalk/fromRobot").exists());
        QCOMPARE(p->getDirTalkMedia("fromRobot", "hello"), ts() + "/LocalTalk/fromRobot/hello");
        // LocalTalk still holds fromRobot/hello at this point, so removeDir() has to delete a
        // directory with contents.
        QVERIFY(p->removeDir(ts() + "/LocalTalk"));
        QVERIFY(!QDir(ts() + "/LocalTalk").exists());
    }

    void settingsWriteMissingDefaultsAndKeepStoredValues()
    {
        // main() left a setting.ini holding only agreeGdpr=true.
        CbSettings *settings = CbSettings::instance();
        QCOMPARE(settings->value("Common", "agreeGdpr").toBool(), true);
        // The log key is not in the file main() wrote, so this true can only be a default. The
        // checks below show that the default was also stored, and that storing it left agreeGdpr
        // alone.
        QCOMPARE(settings->value("Common", "log").toBool(), true);
        QSettings onDisk(root() + "/setting.ini", QSettings::IniFormat);
        QCOMPARE(onDisk.value("Common/log").toString(), QString("true"));
        QCOMPARE(onDisk.value("Common/agreeGdpr").toString(), QString("true"));
    }

    void settingsUseGb2312()
    {
        // Without this check a missing codec would give a null pointer, and the fromUnicode() call
        // below would go through it.
        QVERIFY(QTextCodec::codecForName("GB2312"));
        CbSettings::instance()->setValue("Common", "note", QString::fromUtf8("机器人"));
        // The raw bytes are read because QSettings would decode them again and hide the encoding.
        // The three characters take six bytes in GB2312 and nine in UTF-8, so a file written in
        // the wrong encoding cannot match. The value must also have reached the disk by the time
        // setValue() returns.
        QFile file(root() + "/setting.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains(QTextCodec::codecForName("GB2312")->fromUnicode(QString::fromUtf8("机器人"))));
        QCOMPARE(CbSettings::instance()->value("Common", "note").toString(), QString::fromUtf8("机器人"));
        QVERIFY(CbSettings::instance()->contains("Common", "note"));
        QVERIFY(!CbSettings::instance()->contains("Other", "note"));
    }

    void installationSettingsComeFromTheNamedFile()
    {
        const QString path = g_home->path() + "/site.ini";
        {
            // The inner block ends the life of the QFile, which flushes and closes it before
            // reload() reads the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[xmpp]\nhost=127.0.0.1\n[rtc]\nstunServers=stun:a:3478, stun:b:3478\n");
        }
        qputenv("TOLVO_SETTINGS", path.toLocal8Bit());
        InstallationSettings &settings = InstallationSettings::instance();
        settings.reload();
        QCOMPARE(settings.filePath(), path);
        QCOMPARE(settings.text("xmpp", "host"), QString("127.0.0.1"));
        // The value is split at the comma and the blank after it is dropped.
        QCOMPARE(settings.list("rtc", "stunServers"), QStringList({ "stun:a:3478", "stun:b:3478" }));
        // This has to stand before the call that logs. Qt Test also fails the test if the
        // announced message never comes, so the line checks the log text as well.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[signaling\\] appId is missing in .*site.ini"));
        QCOMPARE(settings.required("signaling", "appId", "Login"), QString());
        QVERIFY(settings.missingMessage("signaling", "appId").contains(path));

        // With the variable gone, reload() falls back to tolvo.ini in the storage root, and the
        // shared instance no longer points at site.ini.
        qunsetenv("TOLVO_SETTINGS");
        settings.reload();
        QCOMPARE(settings.filePath(), root() + "/tolvo.ini");
    }
};

// The order matters: the environment and setting.ini must be in place before a test first asks for
// a settings or path instance. The temporary directory is declared first and so is destroyed last,
// after the application and the test object.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_home = &home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    // QFile::open() does not create missing directories, so the tree has to exist before the file
    // is opened.
    QDir().mkpath(home.path() + "/config/tst_storage");
    QFile ini(home.path() + "/config/tst_storage/setting.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Common]\nagreeGdpr=true\n") < 0)
        return 1;
    ini.close();
    QCoreApplication app(argc, argv);
    TstStorage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage.moc"
