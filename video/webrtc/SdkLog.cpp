/*
 * Writes time-stamped trace lines, each with its thread, to a file, or to the debug output while
 * no file is open. One mutex covers the file and its rotation, so lines from different threads do
 * not mix.
 */
#include "SdkLog.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

namespace rtc {

namespace {
constexpr qint64 kMaxLogBytes = 5 * 1024 * 1024;

QMutex &logLock()
{
    static QMutex lock;
    return lock;
}

QFile &logFile()
{
    static QFile file;
    return file;
}
}

void setSdkLogFile(const QString &path)
{
    QMutexLocker lock(&logLock());
    QFile &file = logFile();
    file.close();
    file.setFileName(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        qWarning().noquote() << "rtc::setSdkLogFile" << "cannot write" << path;
}

void sdkLog(const char *where, const QString &what)
{
    QMutexLocker lock(&logLock());
    QFile &file = logFile();
    if (!file.isOpen()) {
        qDebug().noquote() << where << what;
        return;
    }
    // The size is checked before the write, so a file can pass 5242880 bytes by one line.
    if (file.size() > kMaxLogBytes) {
        // One older file is kept beside the current one.
        const QString path = file.fileName();
        file.close();
        QFile::remove(path + ".1");
        QFile::rename(path, path + ".1");
        file.setFileName(path);
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
    }
    // The last two texts go in by one arg call, so a %1 inside them is not taken for a
    // placeholder.
    const QString line = QStringLiteral("%1 [%2] %3 %4\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                             .arg(quintptr(QThread::currentThreadId()), 0, 16)
                             .arg(QString::fromLatin1(where), what);
    file.write(line.toUtf8());
    file.flush();
}

} // namespace rtc
