#pragma once

#include "content/QtFileCopier.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// The screens' copy service (fileCopierAdm): one task at a time, a list of
// files into one folder on the copy engine's thread, reported as one
// percentage and one completion per task.
class FileCopierAdm : public QObject
{
    Q_OBJECT
public:
    explicit FileCopierAdm(QObject *parent = nullptr);

    Q_INVOKABLE bool copyFiles(QString taskId, QStringList srcFiles, QString descDir);
    Q_INVOKABLE bool copyFile(QString taskId, QString srcFile, QString descDir);

signals:
    void sigProgress(QString taskId, int progress);
    void sigFinished(QString taskId, int errCode);
    void sigError(QString taskId, int errCode);

private:
    void onCopyStarted(int id);
    void onDataTransferProgress(int id, qlonglong progress);
    void onCopyFinished(int id, bool error);
    void onCopyError(int id, QtFileCopier::Error error, bool stopped);
    void onCopyCancel();
    void onCopyDone();
    void reportProgress(int percent);

    QString m_taskId;
    qint64 m_totalSize = 0;
    qint64 m_bytesSoFar = 0;
    qint64 m_finishedBytes = 0;
    QString m_destDir;
    QHash<int, qint64> m_fileSizes; // as counted into the total
    QtFileCopier *const m_copier;
};
