// The application database service against real SQLite files laid out as the
// QML engine's offline storage lays them out: <hash>.sqlite beside <hash>.ini.
#include "app/TolvoDBAdm.h"
#include "app/TolvoPathAdm.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// The fixtures' INI files use this as their matching version, and the service must report the same
// one through databaseVersion(). The row data below spells 1.0.6 out again, so both change
// together.
const QString kVersion = QStringLiteral("1.0.6");

// A database file with an appdata table holding one row per language; "~"
// stands for NULL. Without languages there is no appdata table at all.
void writeSqlite(const QString &path, const QStringList &languages)
{
    {
        // A named connection keeps the fixture apart from the connections of the service. The
        // inner braces end db and query before removeDatabase(), because Qt warns about a
        // connection removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        // QVERIFY in a helper returns from the helper alone: the test is marked as failed, but the
        // calling function goes on.
        QVERIFY(db.open());
        QSqlQuery query(db);
        if (!languages.isEmpty()) {
            QVERIFY(query.exec("CREATE TABLE appdata (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                               "play_mode TEXT, language TEXT, tolvo_sn TEXT)"));
            for (const QString &language : languages) {
                QVERIFY(query.prepare("INSERT INTO appdata (play_mode, language) VALUES ('mode_loop_normal', ?)"));
                // A null QVariant is bound as SQL NULL, which gives a row different from the one
                // an empty list element makes.
                query.addBindValue(language == "~" ? QVariant(QVariant::String) : QVariant(language));
                QVERIFY(query.exec());
            }
        } else {
            // An unrelated table makes the file a real database with a schema, so the missing
            // appdata table is what sets this case apart.
            QVERIFY(query.exec("CREATE TABLE robot (id INTEGER PRIMARY KEY)"));
        }
        db.close();
    }
    // Frees the name "fixture" for the next file, since writeFiles() may write several databases
    // in a row.
    QSqlDatabase::removeDatabase("fixture");
}

// Files of a Databases directory, each given as
//   "a.ini=1.0.6"         an INI file with that Version ("a.ini" alone: no Version key)
//   "a.sqlite"            a database with no appdata table
//   "a.sqlite=,th_TH,~"   a database whose appdata rows hold these languages
void writeFiles(const QString &dir, const QStringList &files)
{
    QVERIFY(QDir().mkpath(dir));
    for (const QString &file : files) {
        // Everything after the first "=" is the value: "d1.sqlite=,th_TH,zh_CN" gives the name
        // "d1.sqlite" and the value ",th_TH,zh_CN", which later splits into "", "th_TH" and
        // "zh_CN".
        const QString name = file.section('=', 0, 0);
        const bool hasValue = file.contains('=');
        const QString value = file.section('=', 1);
        if (name.endsWith(".ini")) {
            // QSettings writes its file at the latest on destruction, at the end of this block, so
            // the INI is on disk before the service looks for it.
            QSettings ini(dir + '/' + name, QSettings::IniFormat);
            ini.setValue("Name", "Tolvo_" + kVersion);
            if (hasValue)
                ini.setValue("Version", value);
            ini.setValue("Driver", "QSQLITE");
        } else {
            // "d1.sqlite=," splits into two empty strings and so makes two rows, while a name
            // without "=" passes an empty list and gets no appdata table.
            writeSqlite(dir + '/' + name, hasValue ? value.split(',') : QStringList());
        }
    }
}

// The table name goes into the statement as it is, because SQL cannot bind identifiers. Callers
// pass a name already quoted by localEmotionsTable(). The database handle is a light copy that
// shares its connection.
void insertEmotions(QSqlDatabase db, const QString &table, int from, int count)
{
    QSqlQuery query(db);
    for (int i = from; i < from + count; ++i) {
        QVERIFY(query.prepare("INSERT INTO " + table + " (name) VALUES (?)"));
        query.addBindValue(QString("talk %1").arg(i));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
}
}

class TstDbAdm : public QObject
{
    Q_OBJECT

private slots:
    void findDatabaseFile_data()
    {
        // "found" is the base name of the expected database; an empty string means that the search
        // must find nothing.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        QTest::newRow("matching INI and database") << QStringList { "c4.ini=1.0.6", "c4.sqlite" } << "c4";
        // A plain character comparison would put "B" before "a" and pick the wrong pair.
        QTest::newRow("first in name order, ignoring case") << QStringList { "B.ini=1.0.6", "B.sqlite", "a.ini=1.0.6", "a.sqlite" } << "a";
        QTest::newRow("other version skipped") << QStringList { "a.ini=1.0.5", "a.sqlite", "b.ini=1.0.6", "b.sqlite" } << "b";
        // "1.0.60" begins with "1.0.6", so a prefix match would wrongly accept it.
        QTest::newRow("version compared exactly") << QStringList { "a.ini=1.0.60", "a.sqlite" } << "";
        QTest::newRow("INI without Version skipped") << QStringList { "a.ini", "a.sqlite", "b.ini=1.0.6", "b.sqlite" } << "b";
        // The first INI with the right version settles the search: a.sqlite is missing, and the
        // complete pair b is not taken in its place.
        QTest::newRow("database beside the INI missing") << QStringList { "a.ini=1.0.6", "b.ini=1.0.6", "b.sqlite" } << "";
        QTest::newRow("database without INI") << QStringList { "a.sqlite" } << "";
    }
    void findDatabaseFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QTemporaryDir root;
        writeFiles(root.path() + "/Databases", files);
        const QString expected = found.isEmpty() ? QString() : root.path() + "/Databases/" + found + ".sqlite";
        QCOMPARE(TolvoDBAdm::findDatabaseFile(root.path(), kVersion), expected);
    }

    void findDatabaseFileWithoutDirectory()
    {
        QTemporaryDir root;
        // The root exists here but has no Databases directory; the next call has no root at all.
        // Both give an empty path.
        QCOMPARE(TolvoDBAdm::findDatabaseFile(root.path(), kVersion), QString());
        QCOMPARE(TolvoDBAdm::findDatabaseFile(QString(), kVersion), QString());
    }

    // Each case is a fresh start of the service, as in the console's start-up.
    void savedLanguageAtStartUp_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("language");
        // Must agree with the LANG that the test function sets for the probe, as this is the
        // fallback when no saved language is found.
        const QString system = "de_DE";
        QTest::newRow("first start, no database") << QStringList() << system;
        QTest::newRow("first non-empty language wins")
                << QStringList { "d1.ini=1.0.6", "d1.sqlite=,th_TH,zh_CN" } << "th_TH";
        QTest::newRow("NULL language skipped") << QStringList { "d1.ini=1.0.6", "d1.sqlite=~,en" } << "en";
        QTest::newRow("only empty languages") << QStringList { "d1.ini=1.0.6", "d1.sqlite=," } << system;
        QTest::newRow("no appdata table") << QStringList { "d1.ini=1.0.6", "d1.sqlite" } << system;
        QTest::newRow("the database of the first INI in name order")
                << QStringList { "B.ini=1.0.6", "B.sqlite=th_TH", "a.ini=1.0.6", "a.sqlite=zh_TW" } << "zh_TW";
        QTest::newRow("another version's database ignored")
                << QStringList { "a.ini=1.0.5", "a.sqlite=th_TH", "b.ini=1.0.6", "b.sqlite=zh_CN" } << "zh_CN";
    }
    void savedLanguageAtStartUp()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, language);
        QTemporaryDir home;
        // The service is a single instance within a process, so each row starts a helper program,
        // expected beside the test executable, and reads the language it prints.
        const QString probe = QCoreApplication::applicationDirPath() + "/tolvo-language-probe";
        // The probe's storage root is a directory under XDG_CONFIG_HOME that bears the name of its
        // executable, so the fixture has to go there.
        if (!files.isEmpty())
            writeFiles(home.path() + "/" + QFileInfo(probe).fileName() + "/Databases", files);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("LANG", "de_DE.UTF-8");
        // LC_ALL takes precedence over LANG and would hide the German locale on a machine that
        // sets it.
        env.remove("LC_ALL");
        process.setProcessEnvironment(env);
        process.start(probe, QStringList());
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), language);
    }

    // On a first start the service is made before the interface has created
    // the database; once it has, native callers reach it in the same run.
    void databaseCreatedAfterTheService()
    {
        TolvoDBAdm *adm = TolvoDBAdm::getInstance();
        QCOMPARE(adm->databaseVersion(), kVersion);
        // Each ignoreMessage() covers one message and fails the test if that message does not
        // come. It is repeated below because getAppLanguage() tries to open the database by itself
        // and fails again.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open data base"));
        QVERIFY(!adm->openDatabase());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open data base"));
        QCOMPARE(adm->getAppLanguage(), QLocale::system().name());
        // Closing succeeds even though no open has succeeded yet.
        QVERIFY(adm->closeDatabase());

        const QString dir = TolvoPathAdm::storageRoot() + "/Databases";
        writeFiles(dir, { "e1.ini=1.0.6", "e1.sqlite=th_TH" });
        QVERIFY(adm->openDatabase());
        QCOMPARE(adm->database().databaseName(), dir + "/e1.sqlite");
        QVERIFY(adm->openDatabase()); // already open
        QVERIFY(adm->closeDatabase());
        QVERIFY(!adm->database().isOpen());
        QVERIFY(adm->closeDatabase()); // closed already: nothing to do
        // With the database closed, getAppLanguage() opens it for the query and closes it again,
        // as the next check shows.
        QCOMPARE(adm->getAppLanguage(), QString("th_TH"));
        QVERIFY(!adm->database().isOpen());
    }

    void localEmotionsTableIsQuoted_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "zh_CN" << "\"local_emotions_zh_CN\"";
        // Inside a quoted SQL identifier a double quote is written twice, so zh"CN becomes
        // "local_emotions_zh""CN" with the outer quotes included.
        QTest::newRow("double quote") << "zh\"CN" << "\"local_emotions_zh\"\"CN\"";
        QTest::newRow("statement inside") << "x\"; DROP TABLE appdata; --" << "\"local_emotions_x\"\"; DROP TABLE appdata; --\"";
    }
    void localEmotionsTableIsQuoted()
    {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QCOMPARE(TolvoDBAdm::localEmotionsTable(language), table);
        TolvoDBAdm *adm = TolvoDBAdm::getInstance();
        QVERIFY(adm->openDatabase());
        {
            QSqlQuery query(adm->database());
            QVERIFY2(query.exec("CREATE TABLE IF NOT EXISTS " + table + " (id INTEGER PRIMARY KEY, name TEXT)"),
                     qPrintable(query.lastError().text()));
            // sqlite_master holds the bare name, so the lookup uses the unquoted language. One hit
            // proves that the whole text became a single table name.
            QVERIFY(query.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"));
            query.addBindValue("local_emotions_" + language);
            QVERIFY(query.exec() && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
            // appdata still answers, so the DROP TABLE inside the language was not run as a
            // statement.
            QVERIFY(query.exec("SELECT COUNT(*) FROM appdata"));
        }
        QVERIFY(adm->closeDatabase());
    }

    // A worker writes through its own connection while the interface holds a
    // write transaction: it waits for the commit instead of failing.
    void workerThreadUsesItsOwnConnection()
    {
        const QString table = TolvoDBAdm::localEmotionsTable("th_TH");
        TolvoDBAdm *adm = TolvoDBAdm::getInstance();
        QVERIFY(adm->openDatabase());
        QSqlDatabase gui = adm->database();
        QSqlQuery(gui).exec("CREATE TABLE IF NOT EXISTS " + table + " (id INTEGER PRIMARY KEY, name TEXT)");
        QVERIFY(gui.transaction());
        // SQLite takes the write lock at the first write of a plain transaction, so these rows
        // must go in before the worker starts.
        insertEmotions(gui, table, 0, 5);

        QSemaphore aboutToWrite;
        bool workerOpen = false;
        QString workerConnectionName;
        QThread *worker = QThread::create([&] {
            // Qt allows a connection to be used only in the thread that made it, so the object is
            // created and destroyed inside the worker.
            TolvoDBAdm::WorkerConnection connection;
            workerOpen = connection.isOpen();
            workerConnectionName = connection.database().connectionName();
            aboutToWrite.release();
            insertEmotions(connection.database(), table, 100, 50);
        });
        worker->start();
        aboutToWrite.acquire();
        // The semaphore tells only that the worker is about to write; the pause gives it time to
        // meet the lock before the commit releases it.
        QTest::qWait(100); // let the worker run into the interface's lock
        QVERIFY(gui.commit());
        QVERIFY(worker->wait(30000));
        delete worker;
        adm->closeDatabase();

        QVERIFY(workerOpen);
        // The connection's destructor must also take its name off Qt's list, or every worker would
        // leave an entry behind.
        QVERIFY(!QSqlDatabase::contains(workerConnectionName));
        QVERIFY(adm->openDatabase());
        {
            QSqlQuery query(adm->database());
            QVERIFY(query.exec("SELECT COUNT(*) FROM " + table));
            QVERIFY(query.next());
            // 5 rows from the interface and 50 from the worker.
            QCOMPARE(query.value(0).toInt(), 55);
        }
        adm->closeDatabase();
    }
};

// A main of its own, because XDG_CONFIG_HOME must point to the temporary directory before anything
// asks for the storage root. home is declared first and so is removed last, after the application
// is gone.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    TstDbAdm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbadm.moc"
