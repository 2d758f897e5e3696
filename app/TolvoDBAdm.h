#pragma once

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

// The native side's access to the interface's local database. The interface
// creates that database through the QML engine's offline storage; this service
// finds its file by the "Version" key of the INI file beside it, holds Qt's
// default SQLite connection to it for the GUI thread, and reads the saved
// interface language at start-up, before the engine exists.
//
// Worker threads (the Q&A import) never touch the default connection: the SQL
// layer allows a connection only on the thread that made it. They open a
// WorkerConnection of their own on their thread, to the same file; SQLite
// serialises the writers, and the driver's busy time-out (5 s) lets a worker
// wait for a transaction of the interface instead of failing.
class TolvoDBAdm : public QObject
{
    Q_OBJECT
public:
    // An SQLite connection of the calling thread to the local database, for
    // one unit of work: opened on construction, closed and removed on
    // destruction. Use database() directly in QSqlQuery and keep no copy of
    // it beyond the object's life.
    class WorkerConnection
    {
    public:
        WorkerConnection();
        ~WorkerConnection();
        WorkerConnection(const WorkerConnection &) = delete;
        WorkerConnection &operator=(const WorkerConnection &) = delete;

        bool isOpen() const;
        QSqlDatabase database() const;

    private:
        QString m_name;
    };

    Q_INVOKABLE static TolvoDBAdm *getInstance();
    Q_INVOKABLE QString getAppLanguage();
    Q_INVOKABLE QString databaseVersion();

    // For the GUI thread: open (if needed), build queries on database(), close
    // again after each unit of work.
    bool openDatabase();
    QSqlDatabase database();
    bool closeDatabase();

    // The SQLite file under storageRoot/Databases whose INI file carries the
    // given version; the first INI file in name order (ignoring case) wins.
    // Empty when there is none or its ".sqlite" partner is missing.
    static QString findDatabaseFile(const QString &storageRoot, const QString &version);
    // The quoted name of the local emotion table of a language code.
    static QString localEmotionsTable(const QString &language);

private:
    TolvoDBAdm();
    // The database file; searched again while none was found, since on a first
    // start the interface creates it only after this service was made.
    QString databaseFile();

    QSqlDatabase m_database;
    QMutex m_fileMutex;
    QString m_databaseFile;
};
