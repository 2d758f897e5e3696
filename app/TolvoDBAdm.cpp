/*
 * Locates the SQLite file of the interface and hands out connections to it. The GUI thread shares
 * one default connection, opened and closed around each piece of work, while a worker builds a
 * WorkerConnection under a name of its own. Both get the path from databaseFile, which keeps it
 * once found and guards it with a mutex because several threads ask. As long as no file is found,
 * opening fails and callers have to cope with that.
 */
#include "TolvoDBAdm.h"

#include "app/TolvoPathAdm.h"

#include <QAtomicInt>
#include <QAtomicPointer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Compared as text with the INI value, so it must match exactly; "1.0.06" would not be found.
const QString kDatabaseVersion = QStringLiteral("1.0.6");
const QString kDriver = QStringLiteral("QSQLITE");

void logSqlError(const QSqlError &error)
{
    qDebug() << "SQl Error Type:" << int(error.type()) << ", driverText: " << error.driverText()
             << ", database Text:" << error.databaseText();
}
}

TolvoDBAdm *TolvoDBAdm::getInstance()
{
    static QAtomicPointer<TolvoDBAdm> instance;
    static QMutex mutex;
    if (TolvoDBAdm *existing = instance.loadAcquire())
        return existing;
    QMutexLocker lock(&mutex);
    // Checked again under the mutex, since another thread may have created the object after the
    // first, lock-free look. The release store makes the finished object visible to that look.
    if (!instance.loadAcquire())
        instance.storeRelease(new TolvoDBAdm());
    return instance.loadAcquire();
}

TolvoDBAdm::TolvoDBAdm()
    : m_database(QSqlDatabase::addDatabase(kDriver))
    , m_databaseFile(findDatabaseFile(TolvoPathAdm::storageRoot(), kDatabaseVersion))
{
    m_database.setDatabaseName(m_databaseFile);
}

QString TolvoDBAdm::databaseVersion() { return kDatabaseVersion; }

QString TolvoDBAdm::findDatabaseFile(const QString &storageRoot, const QString &version)
{
    if (storageRoot.isEmpty())
        return QString();
    const QString dirPath = QDir::toNativeSeparators(storageRoot + "/" + "Databases" + "/");
    const QDir dir(dirPath);
    if (!dir.exists())
        return QString();

    const QStringList iniFiles = dir.entryList({ "*.ini" }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &iniFile : iniFiles) {
        const QSettings ini(dir.filePath(iniFile), QSettings::IniFormat);
        if (ini.value("Version").toString() != version)
            continue;
        const QString path = QString("%1%2.sqlite").arg(dirPath, QFileInfo(iniFile).completeBaseName());
        // The first INI file of the right version decides, even when its partner is missing; later
        // ones are not tried. "ab.c.ini" leads to "ab.c.sqlite", as only the last suffix is cut.
        return QFileInfo::exists(path) ? path : QString();
    }
    return QString();
}

QString TolvoDBAdm::localEmotionsTable(const QString &language)
{
    QString name = "local_emotions_" + language;
    // Doubling inner quotes keeps the whole code inside one SQL identifier: en_US gives
    // "local_emotions_en_US", quotes included.
    return '"' + name.replace('"', QLatin1String("\"\"")) + '"';
}

QString TolvoDBAdm::databaseFile()
{
    QMutexLocker lock(&m_fileMutex);
    if (m_databaseFile.isEmpty())
        m_databaseFile = findDatabaseFile(TolvoPathAdm::storageRoot(), kDatabaseVersion);
    return m_databaseFile;
}

bool TolvoDBAdm::openDatabase()
{
    if (m_database.isOpen())
        return true;
    // Without the interface's file SQLite would open an empty temporary
    // database, and whatever was written there would be lost at exit.
    const QString file = databaseFile();
    // A new name takes effect only at the next open(), so it is set while the connection is
    // closed.
    if (!file.isEmpty() && m_database.databaseName() != file)
        m_database.setDatabaseName(file);
    if (file.isEmpty()) {
        qCritical() << "Failed to open data base" << "(the interface has not created it yet)";
        return false;
    }
    if (!m_database.open()) {
        qCritical() << "Failed to open data base" << file << m_database.lastError().text();
        return false;
    }
    return true;
}

QSqlDatabase TolvoDBAdm::database() { return m_database; }

bool TolvoDBAdm::closeDatabase()
{
    if (m_database.isOpen())
        m_database.close();
    return true;
}

QString TolvoDBAdm::getAppLanguage()
{
    const QString systemLanguage = QLocale::system().name();
    if (!openDatabase())
        return systemLanguage;

    QString language = systemLanguage;
    {
        // The inner block destroys the query before closeDatabase(), so no statement is still
        // active on the connection when it closes.
        QSqlQuery query(m_database);
        if (query.exec("SELECT language FROM appdata")) {
            // The first non-empty row wins: rows "" and "de" give "de". Without one the system's
            // language stays.
            while (query.next()) {
                const QString value = query.value(0).toString();
                if (!value.isEmpty()) {
                    language = value;
                    break;
                }
            }
        } else {
            logSqlError(query.lastError());
        }
    }
    // This also closes a connection the caller had opened, so do not call this method in the
    // middle of other database work.
    closeDatabase();
    return language;
}

TolvoDBAdm::WorkerConnection::WorkerConnection()
{
    static QAtomicInt serial;
    // Connection names must be unique within the process. Relaxed order is enough, as only the
    // number matters.
    m_name = QStringLiteral("tolvo_worker_%1").arg(serial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_name);
    const QString file = TolvoDBAdm::getInstance()->databaseFile();
    // The object then exists without an open connection; check isOpen() before building queries.
    if (file.isEmpty()) {
        qCritical() << "Failed to open data base" << "(the interface has not created it yet)";
        return;
    }
    db.setDatabaseName(file);
    if (!db.open())
        qCritical() << "Failed to open data base" << file << db.lastError().text();
}

TolvoDBAdm::WorkerConnection::~WorkerConnection()
{
    // "false" keeps the lookup from opening the connection. The temporary handle is gone by the
    // end of this statement, as removeDatabase() requires that no handle remains in use.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool TolvoDBAdm::WorkerConnection::isOpen() const { return QSqlDatabase::database(m_name, false).isOpen(); }

QSqlDatabase TolvoDBAdm::WorkerConnection::database() const { return QSqlDatabase::database(m_name, false); }
