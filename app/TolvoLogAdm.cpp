/*
 * Appends Qt's messages to a series of numbered files. setMode(FileMode) installs
 * tolvoMessageHandler, which formats each message, has openCurrentFile pick the first file with
 * room and closes it again after writing. Messages can come from any thread, so a mutex covers the
 * file work and the index. The setters do not take it: set directory, name and suffix before file
 * mode is switched on.
 */
#include "TolvoLogAdm.h"

#include "app/CrashHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QStandardPaths>
#include <QTextCodec>
#include <atomic>

namespace {
// Atomic because the handler reads it without the mutex of getInstance(); it never creates the
// logger itself.
std::atomic<TolvoLogAdm *> g_logger { nullptr };

QMutex &handlerMutex()
{
    // Built on first use, so it is ready even for a message sent during static initialisation.
    static QMutex mutex;
    return mutex;
}

QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug:");
    case QtWarningMsg: return QStringLiteral("Warning:");
    case QtCriticalMsg: return QStringLiteral("Critical:");
    case QtFatalMsg: return QStringLiteral("Fatal:");
    default: return QString();
    }
}
}

TolvoLogAdm *TolvoLogAdm::getInstance()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!g_logger.load())
        g_logger.store(new TolvoLogAdm());
    return g_logger.load();
}

TolvoLogAdm *TolvoLogAdm::existingInstance() { return g_logger.load(); }

TolvoLogAdm::TolvoLogAdm()
{
    // The desktop serves until setDirectory() names another place, and the folder is created if
    // missing.
    setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void TolvoLogAdm::setDirectory(const QString &path)
{
    m_directory = path;
    QDir().mkpath(path);
}

void TolvoLogAdm::setMode(int mode)
{
    m_previousMode = m_mode;
    m_mode = mode;
    // A null handler gives the output back to Qt's own default.
    qInstallMessageHandler(mode == FileMode ? tolvoMessageHandler : nullptr);
}

QString TolvoLogAdm::fileName(int index) const
{
    QString name = m_directory + "/" + m_baseName;
    // Index 0 adds no number: log.txt, then log1.txt. An empty suffix also drops the dot.
    if (index > 0)
        name += QString::number(index);
    if (!m_suffix.isEmpty())
        name += "." + m_suffix;
    return name;
}

QString TolvoLogAdm::currentFilePath()
{
    for (;;) {
        const QString name = fileName(m_index);
        const QFileInfo info(name);
        // A file that does not exist yet is a valid answer. At exactly 5242880 bytes a file counts
        // as full, and the index never goes back.
        if (info.exists() && info.size() >= kMaxFileSize) {
            ++m_index;
            continue;
        }
        return name;
    }
}

bool TolvoLogAdm::openCurrentFile(QFile &file)
{
    // Opening for append and asking the open file its size costs one open and
    // one fstat per line; full files are closed again and skipped.
    for (;;) {
        file.setFileName(fileName(m_index));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // A file someone made read-only is made writable again.
            file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
                return false;
        }
        // The size is tested before the write, so the last line may carry a file slightly past the
        // limit.
        if (file.size() < kMaxFileSize)
            return true;
        file.close();
        ++m_index;
    }
}

QString TolvoLogAdm::formatLine(QtMsgType type, const QString &message)
{
    const QString stamp = QStringLiteral("(%1)").arg(
        QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    // The three-argument arg() replaces in one pass, so a "%1" inside the message stays as it is.
    return QStringLiteral("[%1 %2]: %3\r\n").arg(stamp, levelText(type), message);
}

void tolvoMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    TolvoLogAdm *logger = g_logger.load();
    if (!logger || !logger->m_enabled)
        return;
    QMutexLocker lock(&handlerMutex());
    // The mode is tested with the mutex held, as it may have changed while this thread waited.
    if (logger->m_mode != TolvoLogAdm::FileMode)
        return;
    const QString line = TolvoLogAdm::formatLine(type, message);
    QFile file;
    if (!logger->openCurrentFile(file))
        return;
    // Passed on with each message, since the index may just have moved to a new file.
    CrashHandler::setLogFilePath(file.fileName());
    static QTextCodec *const codec = QTextCodec::codecForLocale();
    file.write(codec->fromUnicode(line + QStringLiteral("\r\n")));
    // Closing hands the line to the system at once, so it outlives a crash of the process.
    file.close();
}
