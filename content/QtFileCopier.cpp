/*
 * Numbers copy requests, passes them to the worker thread and turns the worker's reports into
 * signals and a state. Calls go to the worker directly, while its reports return through queued
 * connections and are handled on the copier's own thread. A job stays pending from copyFiles()
 * until its finished report; when the last one goes, the state returns to Idle and done() tells
 * whether a job of the batch failed.
 */
#include "QtFileCopier.h"

#include "content/QtCopyThread.h"

#include <QDir>
#include <QFileInfo>

QtFileCopier::QtFileCopier(QObject *parent)
    : QObject(parent)
    , m_thread(new QtCopyThread(this))
{
    qRegisterMetaType<QtFileCopier::Error>();
    qRegisterMetaType<QtFileCopier::State>();

    m_progressTimer.setInterval(kProgressIntervalMs);
    // The timer only asks, at most five times a second at 200 ms, so the number of progress
    // signals does not grow with the number of blocks written.
    connect(&m_progressTimer, &QTimer::timeout, m_thread, &QtCopyThread::requestProgress, Qt::DirectConnection);

    connect(m_thread, &QtCopyThread::jobStarted, this, &QtFileCopier::started, Qt::QueuedConnection);
    connect(m_thread, &QtCopyThread::jobProgress, this, &QtFileCopier::dataTransferProgress, Qt::QueuedConnection);
    connect(m_thread, &QtCopyThread::jobError, this, &QtFileCopier::onThreadError, Qt::QueuedConnection);
    connect(m_thread, &QtCopyThread::jobFinished, this, &QtFileCopier::onThreadFinished, Qt::QueuedConnection);
}

QtFileCopier::~QtFileCopier()
{
    // Stops the worker (a running copy is canceled) before anything it reports to goes.
    m_thread->disconnect(this);
    delete m_thread;
}

QList<int> QtFileCopier::copyFiles(const QStringList &sourceFiles, const QString &destinationDir, CopyFlags flags)
{
    QList<int> ids;
    if (!QFileInfo(destinationDir).isDir())
        return ids;
    QMap<int, CopyRequest> jobs;
    for (const QString &source : sourceFiles) {
        const QFileInfo info(source);
        // A path that does not exist is not a directory either, so it still gets a job.
        if (info.isDir())
            continue;
        // Identifiers rise across calls and the worker takes the lowest first, so jobs run in list
        // order. On a new copier, a file, a directory and a file yield 0 and 1.
        const int id = m_nextId++;
        const CopyRequest request { source, QDir(destinationDir).filePath(info.fileName()), false, flags };
        m_requests.insert(id, request);
        jobs.insert(id, request);
        m_pending.insert(id);
        ids << id;
    }
    if (jobs.isEmpty())
        return ids;
    // Files added while a job waits for a decision must leave that state alone, or skip(), retry()
    // and the others would refuse to act.
    if (m_state == Idle)
        setState(Busy);
    m_thread->enqueue(jobs);
    return ids;
}

QString QtFileCopier::sourceFilePath(int id) const { return m_requests.value(id).source; }

QString QtFileCopier::destinationFilePath(int id) const { return m_requests.value(id).destination; }

void QtFileCopier::skip()
{
    if (m_state != WaitingForInteraction)
        return;
    // Leaving the waiting state first makes a second decision for the same error stop at the check
    // above.
    setState(Busy);
    m_thread->decide(QtCopyThread::Skip);
}

void QtFileCopier::skipAll()
{
    if (m_state != WaitingForInteraction)
        return;
    setState(Busy);
    m_thread->decide(QtCopyThread::SkipAll);
}

void QtFileCopier::retry()
{
    if (m_state != WaitingForInteraction)
        return;
    setState(Busy);
    m_thread->decide(QtCopyThread::Retry);
}

void QtFileCopier::overwrite()
{
    if (m_state != WaitingForInteraction)
        return;
    setState(Busy);
    m_thread->decide(QtCopyThread::Overwrite);
}

void QtFileCopier::overwriteAll()
{
    if (m_state != WaitingForInteraction)
        return;
    setState(Busy);
    m_thread->decide(QtCopyThread::OverwriteAll);
}

void QtFileCopier::resetSkip() { m_thread->resetSkip(); }

void QtFileCopier::resetOverwrite() { m_thread->resetOverwrite(); }

void QtFileCopier::cancel(int id)
{
    if (!m_pending.contains(id))
        return;
    if (m_state == WaitingForInteraction)
        setState(Busy);
    m_thread->cancel(id);
}

void QtFileCopier::cancelAll()
{
    if (m_pending.isEmpty())
        return;
    m_cancelAllAsked = true;
    if (m_state == WaitingForInteraction)
        setState(Busy);
    m_thread->cancelAll();
}

void QtFileCopier::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (m_state == Idle)
        m_progressTimer.stop();
    else if (!m_progressTimer.isActive())
        m_progressTimer.start();
    emit stateChanged(m_state);
}

void QtFileCopier::onThreadError(int id, int code, bool stopped)
{
    if (stopped)
        setState(WaitingForInteraction);
    emit error(id, Error(code), stopped);
}

void QtFileCopier::onThreadFinished(int id, bool failed)
{
    m_anyError = m_anyError || failed;
    // Emitted before the request is removed, so a directly connected slot can still ask for the
    // job's paths.
    emit finished(id, failed);
    m_requests.remove(id);
    m_pending.remove(id);
    if (!m_pending.isEmpty())
        return;
    // Both flags are copied and cleared before the signals go out, so a slot that calls
    // copyFiles() starts its batch with clean flags.
    const bool anyError = m_anyError;
    const bool canceledAll = m_cancelAllAsked;
    m_anyError = false;
    m_cancelAllAsked = false;
    setState(Idle);
    if (canceledAll)
        emit canceled();
    emit done(anyError);
}
