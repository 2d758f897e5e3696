/*
 * Copies or links queued files on a worker thread, lowest id first. run() takes a job and
 * process() sends it through a chain of steps; a failure is reported and, if the job is
 * interactive, the thread sleeps until decide() or a cancel answers. Calls from other threads only
 * change state under m_mutex and wake the worker through m_wake, which serves both the empty queue
 * and the pending decision. Each job taken from the queue ends with exactly one jobFinished.
 */
#include "QtCopyThread.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace {

using Error = QtFileCopier::Error;

// Built anew for each attempt, so a source path rewritten by FollowLinksNode does not carry over
// into a retry.
struct CopyJob
{
    int id;
    QtFileCopier::CopyRequest request;
    QtCopyThread *thread;
};

// exists() follows links and is false for a dangling one; the second test makes such a link still
// count as occupying its path.
bool pathExists(const QFileInfo &info) { return info.exists() || info.isSymLink(); }

// One step of carrying out a job; the first step that fails names the error.
class ChainNode
{
public:
    virtual ~ChainNode() = default;
    virtual Error handle(CopyJob &job) = 0;
};

// First in the chain, so a job canceled while still queued ends before the disk is touched.
class CanceledNode : public ChainNode
{
public:
    Error handle(CopyJob &job) override
    {
        return job.thread->isCanceled(job.id) ? QtFileCopier::Canceled : QtFileCopier::NoError;
    }
};

class SourceExistsNode : public ChainNode
{
public:
    Error handle(CopyJob &job) override
    {
        return pathExists(QFileInfo(job.request.source)) ? QtFileCopier::NoError : QtFileCopier::SourceNotExists;
    }
};

class OverwriteNode : public ChainNode
{
public:
    Error handle(CopyJob &job) override
    {
        // Only a check: the old file stays in place until a later step replaces it.
        if (!pathExists(QFileInfo(job.request.destination)) || job.request.flags.testFlag(QtFileCopier::Force))
            return QtFileCopier::NoError;
        return QtFileCopier::DestinationExists;
    }
};

// A link source stands for the file it finally points to.
class FollowLinksNode : public ChainNode
{
public:
    Error handle(CopyJob &job) override
    {
        const QFileInfo source(job.request.source);
        if (source.isSymLink()) {
            const QString target = source.canonicalFilePath();
            if (target.isEmpty())
                return QtFileCopier::SourceNotExists; // a dangling link
            job.request.source = target;
        }
        return QtFileCopier::NoError;
    }
};

class MakeLinksNode : public ChainNode
{
public:
    Error handle(CopyJob &job) override
    {
        const QString &destination = job.request.destination;
        // A link cannot be created over an existing name. Anything found here may go, because
        // OverwriteNode has let it pass only under Force.
        if (pathExists(QFileInfo(destination)) && !QFile::remove(destination))
            return QtFileCopier::CannotRemoveDestinationFile;
        return QFile::link(job.request.source, destination) ? QtFileCopier::NoError
                                                             : QtFileCopier::CannotCreateSymLink;
    }
};

// The copy is written beside the destination and takes its name only when
// complete, so a failed or canceled copy leaves no partial file and keeps a
// file that was there before.
class CopyFileNode : public ChainNode
{
public:
    static constexpr qint64 kBlockSize = 4096;

    Error handle(CopyJob &job) override
    {
        const QString &source = job.request.source;
        const QString &destination = job.request.destination;
        if (QFileInfo(source).isDir())
            return QtFileCopier::SourceDirectoryOmitted;
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return QtFileCopier::CannotOpenSourceFile;
        // Must be read before commit(), which creates the destination; it only selects the error
        // reported if the commit fails.
        const bool replacing = pathExists(QFileInfo(destination));
        QSaveFile out(destination);
        if (!out.open(QIODevice::WriteOnly))
            return QtFileCopier::CannotOpenDestinationFile;

        char block[kBlockSize];
        qint64 written = 0;
        for (;;) {
            // Asked before each block, so a cancel takes effect within 4096 bytes. Leaving the
            // loop by return destroys the uncommitted QSaveFile, which discards its data.
            if (job.thread->isCanceled(job.id))
                return QtFileCopier::Canceled;
            const qint64 read = in.read(block, kBlockSize);
            if (read == 0)
                break;
            if (read < 0)
                return QtFileCopier::CannotReadSourceFile;
            if (out.write(block, read) < read)
                return QtFileCopier::CannotWriteDestinationFile;
            // A running total, not a step: a file of 10000 bytes gives 4096, 8192 and 10000.
            written += read;
            job.thread->blockWritten(job.id, written, false);
        }
        in.close();
        if (!out.commit())
            return replacing ? QtFileCopier::CannotRemoveDestinationFile : QtFileCopier::CannotWriteDestinationFile;
        // Done after the commit, since only then does the destination name refer to the new file.
        QFile::setPermissions(destination, QFile::permissions(source));
        // Sent even if nobody asked, so the full size is reported for each copied file, with 0 for
        // an empty one.
        job.thread->blockWritten(job.id, written, true);
        return QtFileCopier::NoError;
    }
};

// The order matters: links are resolved before the last step uses the source, and that last step
// either links or copies, with MakeLinks taking precedence.
std::vector<std::unique_ptr<ChainNode>> chainFor(QtFileCopier::CopyFlags flags)
{
    std::vector<std::unique_ptr<ChainNode>> chain;
    chain.push_back(std::make_unique<CanceledNode>());
    chain.push_back(std::make_unique<SourceExistsNode>());
    chain.push_back(std::make_unique<OverwriteNode>());
    if (flags.testFlag(QtFileCopier::FollowLinks))
        chain.push_back(std::make_unique<FollowLinksNode>());
    if (flags.testFlag(QtFileCopier::MakeLinks))
        chain.push_back(std::make_unique<MakeLinksNode>());
    else
        chain.push_back(std::make_unique<CopyFileNode>());
    return chain;
}

} // namespace

QtCopyThread::QtCopyThread(QObject *parent)
    : QThread(parent)
{
}

QtCopyThread::~QtCopyThread()
{
    {
        QMutexLocker lock(&m_mutex);
        // Three marks cover the places where the worker may be: m_quit ends the idle wait, the
        // canceled id stops a running copy, and Skip answers a pending question. The canceled id
        // also ends that wait if process() clears the decision just afterwards. Jobs still queued
        // are dropped.
        m_quit = true;
        m_canceled.insert(m_currentId);
        m_decision = Skip;
    }
    m_wake.wakeAll();
    // Must run without the mutex, which the worker needs in order to see the marks and leave.
    wait();
}

void QtCopyThread::enqueue(const QMap<int, QtFileCopier::CopyRequest> &requests)
{
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = requests.cbegin(); it != requests.cend(); ++it)
            m_queue.insert(it.key(), it.value());
    }
    m_wake.wakeAll();
    // Started with the first batch; afterwards run() stays asleep between batches, and waking it
    // is enough.
    if (!isRunning())
        start();
}

void QtCopyThread::requestProgress()
{
    QMutexLocker lock(&m_mutex);
    m_progressAsked = true;
}

void QtCopyThread::decide(Decision decision)
{
    {
        QMutexLocker lock(&m_mutex);
        // Counts only for a question already put: process() clears the value before each new one.
        m_decision = decision;
    }
    m_wake.wakeAll();
}

void QtCopyThread::resetSkip()
{
    QMutexLocker lock(&m_mutex);
    // The flag outlasts the job and the batch in which it was set, until it is cleared here.
    m_skipAll = false;
}

void QtCopyThread::resetOverwrite()
{
    QMutexLocker lock(&m_mutex);
    m_overwriteAll = false;
}

void QtCopyThread::cancel(int id)
{
    {
        QMutexLocker lock(&m_mutex);
        m_canceled.insert(id);
    }
    m_wake.wakeAll();
}

void QtCopyThread::cancelAll()
{
    {
        QMutexLocker lock(&m_mutex);
        m_canceled.insert(m_currentId);
        // Queued jobs are marked, not removed, so each still reports its start, a Canceled error
        // and its finish.
        for (const int id : m_queue.keys())
            m_canceled.insert(id);
    }
    m_wake.wakeAll();
}

bool QtCopyThread::isCanceled(int id)
{
    // Takes the mutex itself, so it must not be called with m_mutex held.
    QMutexLocker lock(&m_mutex);
    return m_canceled.contains(id);
}

void QtCopyThread::blockWritten(int id, qint64 written, bool last)
{
    QMutexLocker lock(&m_mutex);
    // Between last blocks, one requestProgress() buys one report; this keeps a large file from
    // sending a signal for every block.
    if (!last && !m_progressAsked)
        return;
    m_progressAsked = false;
    // Emitted with the mutex held, so a directly connected receiver must not call back into this
    // class.
    emit jobProgress(id, written);
}

void QtCopyThread::run()
{
    for (;;) {
        int id = -1;
        QtFileCopier::CopyRequest request;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.isEmpty() && !m_quit)
                m_wake.wait(&m_mutex);
            if (m_quit)
                return;
            id = m_queue.firstKey();
            request = m_queue.take(id);
            m_currentId = id;
        }
        // Runs unlocked, because the steps take the mutex themselves and other threads must be
        // able to cancel or decide meanwhile.
        process(id, request);
        QMutexLocker lock(&m_mutex);
        m_canceled.remove(id);
        m_currentId = -1;
    }
}

void QtCopyThread::process(int id, QtFileCopier::CopyRequest request)
{
    emit jobStarted(id);
    for (;;) {
        bool skipAll = false;
        {
            QMutexLocker lock(&m_mutex);
            // Read again on each attempt. Force is added to this job's own copy of the request and
            // stays there for its later attempts.
            if (m_overwriteAll)
                request.flags |= QtFileCopier::Force;
            skipAll = m_skipAll;
        }
        CopyJob job { id, request, this };
        Error error = QtFileCopier::NoError;
        for (const auto &node : chainFor(request.flags)) {
            error = node->handle(job);
            if (error != QtFileCopier::NoError)
                break;
        }
        if (error == QtFileCopier::NoError) {
            emit jobFinished(id, false);
            return;
        }

        // An existing destination without Force, for example, stops and asks, unless the job is
        // NonInteractive or SkipAll was chosen earlier. A cancel never asks.
        const bool stop = !request.flags.testFlag(QtFileCopier::NonInteractive) && !skipAll
                          && error != QtFileCopier::Canceled;
        if (stop) {
            // Cleared before the report goes out: the answer may come at once.
            QMutexLocker lock(&m_mutex);
            m_decision = NoDecision;
        }
        emit jobError(id, error, stop);
        if (!stop) {
            emit jobFinished(id, true);
            return;
        }
        switch (waitForDecision(id)) {
        // Leaves the switch only; the loop then runs the whole chain again with unchanged flags.
        case Retry: break;
        case OverwriteAll:
        case Overwrite: request.flags |= QtFileCopier::Force; break;
        default: emit jobFinished(id, true); return;
        }
    }
}

QtCopyThread::Decision QtCopyThread::waitForDecision(int id)
{
    QMutexLocker lock(&m_mutex);
    // Tested in a loop because enqueue() and cancels of other jobs wake the same condition.
    while (m_decision == NoDecision && !m_canceled.contains(id))
        m_wake.wait(&m_mutex);
    // A cancel outranks an answer that was given at the same time.
    const Decision decision = m_canceled.contains(id) ? Skip : m_decision;
    if (decision == SkipAll)
        m_skipAll = true;
    if (decision == OverwriteAll)
        m_overwriteAll = true;
    m_decision = NoDecision;
    return decision;
}
