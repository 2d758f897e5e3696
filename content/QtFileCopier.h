#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

class QtCopyThread;

// The copy engine: turns copy requests into numbered jobs for its worker
// thread, relays the worker's reports and holds it when a job fails until it
// is told what to do.
class QtFileCopier : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Busy = 1, WaitingForInteraction = 2 };
    Q_ENUM(State)

    enum CopyFlag {
        NonInteractive = 1, // a failed job does not hold the worker
        Force = 2,          // overwrite existing destination files
        MakeLinks = 4,      // create links instead of copies
        FollowLinks = 8,    // a link source stands for what it points to
    };
    Q_DECLARE_FLAGS(CopyFlags, CopyFlag)
    Q_FLAG(CopyFlags)

    enum Error {
        NoError = 0,
        SourceNotExists = 1,
        DestinationExists = 2,
        SourceDirectoryOmitted = 3,
        SourceFileOmitted = 4,
        PathToDestinationNotExists = 5,
        CannotCreateDestinationDirectory = 6,
        CannotOpenSourceFile = 7,
        CannotOpenDestinationFile = 8,
        CannotRemoveDestinationFile = 9,
        CannotCreateSymLink = 10,
        CannotReadSourceFile = 11,
        CannotWriteDestinationFile = 12,
        CannotRemoveSource = 13,
        Canceled = 14,
    };
    Q_ENUM(Error)

    struct CopyRequest
    {
        QString source;
        QString destination;
        bool dir = false;
        CopyFlags flags;
    };

    static constexpr int kProgressIntervalMs = 200;

    explicit QtFileCopier(QObject *parent = nullptr);
    ~QtFileCopier() override;

    // One job per source that is not a directory, copied into destinationDir
    // (which must exist); the job identifiers in order, empty when none.
    QList<int> copyFiles(const QStringList &sourceFiles, const QString &destinationDir, CopyFlags flags = {});

    QString sourceFilePath(int id) const;
    QString destinationFilePath(int id) const;
    State state() const { return m_state; }

    // Decisions for the job that holds the worker after an error.
    void skip();
    void skipAll();
    void retry();
    void overwrite();
    void overwriteAll();
    void resetSkip();
    void resetOverwrite();
    void cancel(int id);
    void cancelAll();

signals:
    void started(int id);
    void dataTransferProgress(int id, qlonglong progress);
    void finished(int id, bool error);
    void error(int id, QtFileCopier::Error error, bool stopped);
    void canceled();
    void stateChanged(QtFileCopier::State state);
    void done(bool error);

private:
    void setState(State state);
    void onThreadError(int id, int code, bool stopped);
    void onThreadFinished(int id, bool error);

    QMap<int, CopyRequest> m_requests;
    int m_nextId = 0;
    State m_state = Idle;
    QTimer m_progressTimer;
    QtCopyThread *const m_thread;
    QSet<int> m_pending;
    bool m_anyError = false;
    bool m_cancelAllAsked = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QtFileCopier::CopyFlags)
