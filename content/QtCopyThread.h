#pragma once

#include "content/QtFileCopier.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

// The copy engine's worker: carries out the queued jobs one after the other,
// lowest identifier first, and sleeps while there are none.
class QtCopyThread : public QThread
{
    Q_OBJECT
public:
    enum Decision { NoDecision, Skip, SkipAll, Retry, Overwrite, OverwriteAll };

    explicit QtCopyThread(QObject *parent = nullptr);
    ~QtCopyThread() override;

    void enqueue(const QMap<int, QtFileCopier::CopyRequest> &requests);
    // The next block of the running job reports the bytes written so far.
    void requestProgress();
    void decide(Decision decision);
    void resetSkip();
    void resetOverwrite();
    void cancel(int id);
    void cancelAll();

    // For the steps of a job, on the worker thread.
    bool isCanceled(int id);
    void blockWritten(int id, qint64 written, bool last);

signals:
    void jobStarted(int id);
    void jobProgress(int id, qlonglong written);
    void jobFinished(int id, bool error);
    void jobError(int id, int code, bool stopped);

protected:
    void run() override;

private:
    void process(int id, QtFileCopier::CopyRequest request);
    Decision waitForDecision(int id);

    QMutex m_mutex;
    QWaitCondition m_wake;
    QMap<int, QtFileCopier::CopyRequest> m_queue;
    QSet<int> m_canceled;
    int m_currentId = -1;
    bool m_progressAsked = false;
    bool m_skipAll = false;
    bool m_overwriteAll = false;
    bool m_quit = false;
    Decision m_decision = NoDecision;
};
