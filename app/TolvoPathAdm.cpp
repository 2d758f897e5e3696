/*
 * Composes the paths of the storage tree and creates its folders. The fixed folders are made once,
 * when getInstance() first builds the object; folders for the media of a single advert, timer or
 * talk are made when their path is asked for. The methods for JSON files only compose a name, so
 * the file need not exist.
 */
#include "TolvoPathAdm.h"

#include "app/AppVersion.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

TolvoPathAdm *TolvoPathAdm::getInstance()
{
    static QMutex mutex;
    static TolvoPathAdm *instance = nullptr;
    // Each call takes the lock, so two threads cannot both build the object. It is not deleted,
    // and the pointer stays valid until exit.
    QMutexLocker lock(&mutex);
    if (!instance)
        instance = new TolvoPathAdm();
    return instance;
}

QString TolvoPathAdm::storageRoot()
{
    // Static, so the path can be had without creating the folders. It is worked out anew on each
    // call, while m_root keeps the value from construction.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString TolvoPathAdm::privateDirName()
{
    static const QString name = [] {
        const QStringList parts = QString::fromLatin1(kAppVersion).split('.');
        return QStringList(parts.mid(0, 3)).join('-');
    }();
    return name;
}

TolvoPathAdm::TolvoPathAdm()
    : m_root(storageRoot())
{
    QDir dir;
    // The getters build on m_root, which is already set here. mkpath() also creates missing
    // parents and accepts existing folders, so the order of the list does not matter.
    for (const QString &path : { m_root, getPrivateDir(), getDirDatabase(), getDirEditor(),
                                 getDirLog(), getDirTempData(), getDirTypicalSetting(),
                                 getDirWelcomeMedia(), getDirAdvertise(), getDirTimer() })
        dir.mkpath(path);
}

QString TolvoPathAdm::getDirTypicalSetting() { return m_root + "/TypicalSetting"; }
QString TolvoPathAdm::getDirDatabase() { return m_root + "/Databases"; }
QString TolvoPathAdm::getDirEditor() { return getPrivateDir() + "/editor"; }
QString TolvoPathAdm::getDirLog() { return m_root + "/Log"; }
QString TolvoPathAdm::getDirTempData() { return m_root + "/TempData"; }
QString TolvoPathAdm::getDirAdvertise() { return getDirTypicalSetting() + "/Advertise"; }
QString TolvoPathAdm::getDirTimer() { return getDirTypicalSetting() + "/TimerMedia"; }
QString TolvoPathAdm::getDirWelcomeMedia() { return getDirTypicalSetting() + "/GreetMedia"; }

QString TolvoPathAdm::mediaDir(const QString &middle, const QString &name)
{
    // "middle" has to bring its own slashes at both ends, because nothing is added between the
    // parts.
    QString path = getDirTypicalSetting() + middle + name;
    // An empty name leaves a slash at the end: "/TimerMedia/" becomes "/TimerMedia", the parent
    // folder itself.
    if (path.endsWith('/'))
        path.chop(1);
    QDir().mkpath(path);
    return path;
}

QString TolvoPathAdm::getDirAdvertiseMedia(QString adName) { return mediaDir("/Advertise/", adName); }
QString TolvoPathAdm::getDirTimerMedia(QString timerId) { return mediaDir("/TimerMedia/", timerId); }
QString TolvoPathAdm::getDirTalkMedia(QString type, QString talkName)
{
    // LocalTalk is not among the folders made at construction; it comes into being with the first
    // call here.
    return mediaDir("/LocalTalk/" + type + "/", talkName);
}

QString TolvoPathAdm::adJsonFilePath(QString name)
{
    return QDir::toNativeSeparators(getDirAdvertise() + "/" + name + ".json");
}
QString TolvoPathAdm::greetJsonFilePath(QString name)
{
    return QDir::toNativeSeparators(getDirWelcomeMedia() + "/" + name + ".json");
}
QString TolvoPathAdm::timerJsonFilePath(QString name)
{
    return QDir::toNativeSeparators(getDirTimer() + "/" + name + ".json");
}
QString TolvoPathAdm::talkJsonFilePath(QString name)
{
    // Creates nothing, so the LocalTalk folder must exist before a file is written to this path.
    return getDirTypicalSetting() + "/LocalTalk/" + name + ".json";
}
QString TolvoPathAdm::downloadMapJsonFilePath()
{
    return QDir::toNativeSeparators(getDirTempData() + "/" + "downloadMap.json");
}

// Deletes the folder with all its contents; a folder that does not exist counts as success. QDir
// reads an empty path as the current directory, so callers must pass a real one.
bool TolvoPathAdm::removeDir(QString path) { return QDir(path).removeRecursively(); }

QString TolvoPathAdm::filePath(QString path, QString name)
{
    return QDir::toNativeSeparators(path + "/" + name);
}

QString TolvoPathAdm::getPrivateDir() { return m_root + "/private/" + privateDirName(); }
