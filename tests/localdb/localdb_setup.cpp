// Publishes what the interface's local database code needs, over a private
// offline-storage root, and a testStorage object that lays out fixtures and
// reads the database file through a connection of its own.
#include "app/TolvoDBAdm.h"
#include "app/TolvoTranslator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtQuickTest>

#include <memory>

namespace {
const QString kDatabaseName = QStringLiteral("Tolvo_1.0.6");
const QString kCheckConnection = QStringLiteral("check");
}

// The application object is a single-instance application, which a Quick
// test cannot create; this offers the one operation the database code uses.
class AppStandIn : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString createUuid() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }
};

class TestStorage : public QObject
{
    Q_OBJECT
public:
    explicit TestStorage(QQmlEngine *engine)
        : QObject(engine), m_engine(engine)
    {
        reset();
    }

    // A new, empty storage root; the engine makes its connection afresh.
    Q_INVOKABLE void reset()
    {
        m_engine->collectGarbage();
        for (const QString &name : engineConnections())
            QSqlDatabase::removeDatabase(name);
        m_root = std::make_unique<QTemporaryDir>();
        m_engine->setOfflineStoragePath(m_root->path());
    }

    // As if the program started again: the files stay, the engine's
    // connection is closed and opened again by the next open.
    Q_INVOKABLE void restart()
    {
        for (const QString &name : engineConnections())
            QSqlDatabase::database(name, false).close();
    }

    Q_INVOKABLE QString root() const { return m_root->path(); }
    Q_INVOKABLE QString databaseFile() const
    {
        return m_engine->offlineStorageDatabaseFilePath(kDatabaseName) + ".sqlite";
    }
    Q_INVOKABLE QString foundByDbAdm() const { return TolvoDBAdm::findDatabaseFile(root(), "1.0.6"); }

    Q_INVOKABLE QVariantMap iniValues() const
    {
        QSettings ini(m_engine->offlineStorageDatabaseFilePath(kDatabaseName) + ".ini", QSettings::IniFormat);
        QVariantMap values;
        for (const QString &key : ini.allKeys())
            values.insert(key, ini.value(key));
        return values;
    }

    // The database an older release left behind: fixtures/<name>.sql, one
    // statement per line, and the INI file the engine writes beside it.
    Q_INVOKABLE void installFixture(const QString &name, const QString &version)
    {
        QFile sql(qEnvironmentVariable("TOLVO_SOURCE_DIR") + "/tests/localdb/fixtures/" + name + ".sql");
        if (!sql.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("fixture %s missing", qPrintable(sql.fileName()));
        QDir().mkpath(QFileInfo(databaseFile()).path());
        for (const QString &line : QString::fromUtf8(sql.readAll()).split('\n')) {
            const QString statement = line.trimmed();
            if (!statement.isEmpty() && !statement.startsWith("--"))
                query(statement, {});
        }
        QSettings ini(m_engine->offlineStorageDatabaseFilePath(kDatabaseName) + ".ini", QSettings::IniFormat);
        ini.setValue("Name", kDatabaseName);
        ini.setValue("Version", version);
        ini.setValue("Description", "The tolvo local storage.");
        ini.setValue("EstimatedSize", 1000000);
        ini.setValue("Driver", "QSQLITE");
    }

    // Runs one statement on the file through a fresh connection; the rows of
    // a SELECT come back as objects, NULL as null.
    Q_INVOKABLE QVariantList query(const QString &statement, const QVariantList &values)
    {
        QVariantList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kCheckConnection);
            db.setDatabaseName(databaseFile());
            if (!db.open())
                qFatal("cannot open %s", qPrintable(databaseFile()));
            QSqlQuery q(db);
            q.prepare(statement);
            for (const QVariant &value : values)
                q.addBindValue(value);
            if (!q.exec())
                qWarning() << "TestStorage::query" << statement << q.lastError().text();
            while (q.next()) {
                QVariantMap row;
                const QSqlRecord record = q.record();
                for (int i = 0; i < record.count(); ++i)
                    row.insert(record.fieldName(i), q.isNull(i) ? QVariant::fromValue(nullptr) : q.value(i));
                rows << row;
            }
        }
        QSqlDatabase::removeDatabase(kCheckConnection);
        return rows;
    }

    // Every table's definition and rows, to see that an open changed nothing.
    Q_INVOKABLE QString dump()
    {
        QStringList lines;
        for (const QVariant &table : query("SELECT name, sql FROM sqlite_master ORDER BY name", {})) {
            const QVariantMap entry = table.toMap();
            lines << entry.value("sql").toString();
            const QString name = entry.value("name").toString();
            for (const QVariant &row : query("SELECT * FROM \"" + QString(name).replace('"', "\"\"") + "\" ORDER BY rowid", {})) {
                QStringList cells;
                const QVariantMap map = row.toMap();
                for (auto it = map.begin(); it != map.end(); ++it)
                    cells << it.key() + '=' + (it.value().isNull() ? QString("NULL") : it.value().toString());
                lines << "  " + cells.join(" | ");
            }
        }
        return lines.join('\n');
    }

private:
    static QStringList engineConnections()
    {
        QStringList names = QSqlDatabase::connectionNames();
        names.removeAll(QLatin1String(QSqlDatabase::defaultConnection));
        return names;
    }

    QQmlEngine *m_engine;
    std::unique_ptr<QTemporaryDir> m_root;
};

class LocalDbSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QQmlContext *context = engine->rootContext();
        auto *app = new AppStandIn;
        app->setParent(engine);
        context->setContextProperty("tolvoApp", app);
        context->setContextProperty("tolvoTranslator", TolvoTranslator::getInstance());
        context->setContextProperty("tolvoDBAdm", TolvoDBAdm::getInstance());
        context->setContextProperty("testStorage", new TestStorage(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_localdb_qml, LocalDbSetup)
#include "localdb_setup.moc"
