/*
 * Runs one copy task at a time on a QtFileCopier and turns its per-file byte counts into a single
 * percentage. copyFiles() resets the counters and adds up the source sizes; progress then counts
 * as the bytes of finished files plus those of the current one. A file that stops the engine is
 * skipped and leaves the total, and the engine's done signal closes the task.
 */
#include "FileCopierAdm.h"

#include <QDebug>
#include <QFileInfo>

FileCopierAdm::FileCopierAdm(QObject *parent)
    : QObject(parent)
    , m_copier(new QtFileCopier(this))
{
    connect(m_copier, &QtFileCopier::started, this, &FileCopierAdm::onCopyStarted);
    connect(m_copier, &QtFileCopier::dataTransferProgress, this, &FileCopierAdm::onDataTransferProgress);
    connect(m_copier, &QtFileCopier::finished, this, &FileCopierAdm::onCopyFinished);
    connect(m_copier, &QtFileCopier::error, this, &FileCopierAdm::onCopyError);
    connect(m_copier, &QtFileCopier::canceled, this, &FileCopierAdm::onCopyCancel);
    connect(m_copier, &QtFileCopier::done, this, &FileCopierAdm::onCopyDone);
}

bool FileCopierAdm::copyFiles(QString taskId, QStringList srcFiles, QString descDir)
{
    // The counters and m_taskId belong to the running task, so a second call is turned away before
    // it touches them.
    if (m_copier->state() != QtFileCopier::Idle)
        return false;
    m_totalSize = 0;
    m_bytesSoFar = 0;
    m_finishedBytes = 0;
    m_taskId = taskId;
    m_destDir = descDir;
    m_fileSizes.clear();
    // Force replaces existing files without asking. A missing source has size 0 and adds nothing
    // to the total.
    for (const int id : m_copier->copyFiles(srcFiles, descDir, QtFileCopier::Force)) {
        const qint64 size = QFileInfo(m_copier->sourceFilePath(id)).size();
        m_fileSizes.insert(id, size);
        m_totalSize += size;
    }
    qDebug() << "Total size: " << m_totalSize;
    return true;
}

bool FileCopierAdm::copyFile(QString taskId, QString srcFile, QString descDir)
{
    return copyFiles(taskId, QStringList { srcFile }, descDir);
}

void FileCopierAdm::onCopyStarted(int id)
{
    qDebug() << "Start copy file: " << m_copier->sourceFilePath(id) << " to " << m_destDir;
}

void FileCopierAdm::reportProgress(int percent)
{
    qDebug() << "FileCopierAdm::onDataTransferProgress" << "Copy Files: percent=" << percent;
    emit sigProgress(m_taskId, percent);
}

void FileCopierAdm::onDataTransferProgress(int, qlonglong progress)
{
    if (m_bytesSoFar >= m_totalSize)
        reportProgress(100);
    if (m_totalSize > 0) {
        // With 100 bytes finished, 150 of the current file and a total of 400, this gives 62.5,
        // cut to 62.
        m_bytesSoFar = m_finishedBytes + progress;
        // A source that grew since the task started must not pass 100.
        reportProgress(qMin(100, int(double(m_bytesSoFar) / double(m_totalSize) * 100.0)));
    }
}

void FileCopierAdm::onCopyFinished(int id, bool)
{
    qDebug() << "FileCopierAdm::onCopyFinished" << "Copy file finished: " << m_copier->sourceFilePath(id);
    m_finishedBytes = m_bytesSoFar;
}

void FileCopierAdm::onCopyError(int id, QtFileCopier::Error error, bool stopped)
{
    qCritical() << "FileCopierAdm::onCopyError" << id << " stopped=" << stopped
                << " Error occurs while copy file: " << m_copier->sourceFilePath(id);
    // A stopped engine waits for an answer, so skip() is needed for the task to go on. With files
    // of 100 and 300 bytes, losing the first leaves a total of 300, and 150 bytes of the second
    // then show as 50 percent.
    if (stopped) {
        m_bytesSoFar = m_finishedBytes;
        m_totalSize -= m_fileSizes.value(id);
        m_copier->skip();
    }
    emit sigError(m_taskId, int(error));
}

void FileCopierAdm::onCopyCancel() { qDebug() << "FileCopierAdm::onCopyCancel"; }

// The task ends once the engine has finished its last file, not as soon as
// the byte count first reaches the total (which a failed or empty last file
// would make happen early).
void FileCopierAdm::onCopyDone()
{
    reportProgress(100);
    // The code is fixed at 0; failures of single files are told only through sigError.
    emit sigFinished(m_taskId, 0);
}
