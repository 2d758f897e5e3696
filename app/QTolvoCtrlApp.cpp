/*
 * Gathers the console's helper calls for time, files, hashing, remote names, screen and
 * preferences in the application object. The constructor first looks for a running instance; if
 * there is none, it creates the data directories, sets up logging and connects the HTTP client and
 * instance messages. File helpers that accept file URLs turn them into paths with
 * canonicalFilePath(). Remote addresses come from a chain: fileContentMd5() feeds
 * remoteFileName(), and getRemoteUrl() puts the prefix from getUploadBucket() in front.
 */
#include "QTolvoCtrlApp.h"

#include "app/AppVersion.h"
#include "app/CbSettings.h"
#include "app/InstallationSettings.h"
#include "app/PoolTaskWait.h"
#include "app/TolvoLogAdm.h"
#include "app/TolvoPathAdm.h"
#include "app/TolvoTranslator.h"
#include "cloud/TolvoHttpAdm_Aliyun.h"
#include "robotlink/AesEncrypt.h"
#include "video/AgoraRtcEngine.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QScreen>
#include <QTime>
#include <QUrl>
#include <QUuid>

namespace {
const QString kWakeUp = QStringLiteral("Wake up!");
const QString kFileUrl = QStringLiteral("file:///");

// "file:///C:/..." - a Windows drive right after the URL scheme.
bool isWindowsDriveUrl(const QString &text)
{
    // The scheme fills positions 0 to 7 and the drive letter 8, so the colon is at 9 and the slash
    // at 10; the size check keeps at(10) in range.
    return text.size() > 10 && text.at(9) == ':' && text.at(10) == '/';
}

// Width in columns: 2 for ideographs from U+4E00 to U+9FA5, 1 for any other UTF-16 unit, including
// full-width punctuation and each half of a surrogate pair.
int displayWidth(QChar unit)
{
    return unit.unicode() >= 0x4E00 && unit.unicode() <= 0x9FA5 ? 2 : 1;
}

QSize imageSize(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // Some formats tell their size only by being read.
    return size.isValid() ? size : reader.read().size();
}

QString utf8UpToZero(const QByteArray &bytes)
{
    // Text ends at the first zero byte, as a C string would; without one the whole array is used.
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// The object-storage client answers these two queries. Until it is part of
// the program every object counts as absent and has no address.
bool objectStorageHasObject(const QString &obj)
{
    qWarning() << "QTolvoCtrlApp::Aliyun_isObjectExist" << "object storage client not available, object:" << obj;
    return false;
}

QString objectStorageSignedUrl(const QString &obj, int expiry)
{
    qWarning() << "QTolvoCtrlApp::Aliyun_getObjectUrl" << "object storage client not available, object:" << obj
               << "expiry:" << expiry;
    return QString();
}
} // namespace

QTolvoCtrlApp::QTolvoCtrlApp(int &argc, char **argv)
    : QtSingleApplication(QStringLiteral("Tolvo"), argc, argv)
{
    // True when another instance acknowledged the message within 5000 ms. Nothing below has run
    // then, so this object has no logger setup and no signal connections.
    if (sendMessage(kWakeUp, 5000))
        return; // the running console comes to the front; this one ends

    const QString root = TolvoPathAdm::storageRoot();
    QDir dir;
    // The empty entry stands for the root itself. mkpath() also succeeds for a directory that
    // already exists, so this can run at every start.
    for (const char *sub : { "", "/Databases", "/editor", "/Log", "/TempData" })
        dir.mkpath(root + sub);

    qDebug() << "QTolvoCtrlApp::QTolvoCtrlApp" << root;

    if (settings()->value("Common", "log", true).toBool()) {
        TolvoLogAdm *logger = TolvoLogAdm::getInstance();
        logger->setDirectory(root + "/Log");
        logger->setBaseName("tolvo_pc_log");
        logger->setSuffix("log");
        logger->setMode(TolvoLogAdm::FileMode);
    } else {
        TolvoLogAdm::getInstance()->setMode(TolvoLogAdm::DefaultOutputMode);
    }

    TolvoHttpAdm_Aliyun *http = TolvoHttpAdm_Aliyun::getInstance();
    connect(http, &TolvoHttpAdm_Aliyun::onReceivedHttpMessage, this, &QTolvoCtrlApp::onReceivedHttpMessage);
    connect(http, &TolvoHttpAdm_Aliyun::onDownloadProgress, this, &QTolvoCtrlApp::onDownloadProgress);

    qDebug() << "Application temp data path: " << root;

    connect(this, &QtSingleApplication::messageReceived, this, &QTolvoCtrlApp::onMessageReceived);
}

QTolvoCtrlApp::~QTolvoCtrlApp()
{
    qDebug() << "QTolvoCtrlApp::~QTolvoCtrlApp";
}

void QTolvoCtrlApp::onMessageReceived(QString msg)
{
    if (msg == kWakeUp)
        emit sigResetWindowPos();
}

// ---- Time and identifiers

QString QTolvoCtrlApp::timestamp() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

// Id128 leaves out braces and dashes, which gives 32 hexadecimal digits.
QString QTolvoCtrlApp::createUuid() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

QString QTolvoCtrlApp::time() { return timestamp(); }

// Formats seconds since midnight and drops the odd seconds: 3725 gives 1 hour and (3725 - 3600) /
// 60 = 2 minutes, so "01:02".
QString QTolvoCtrlApp::timing(int secs)
{
    const int hours = secs / 3600;
    const int minutes = (secs - hours * 3600) / 60;
    // Beyond a day, or negative, is no time of day: QTime stays invalid and prints "".
    return QTime(hours, minutes, secs % 60).toString("hh:mm");
}

// The reverse of timing(): "01:30" gives 5400. Text that does not parse makes an invalid QTime
// whose parts are each -1, so the result is -3661.
int QTolvoCtrlApp::time(QString strTime)
{
    const QTime t = QTime::fromString(strTime, "hh:mm");
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

// Takes milliseconds since 1970 as text, the form timestamp() returns, and shows them in local
// time. Text that is not a number counts as 0.
QString QTolvoCtrlApp::displayTime(QString time)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(time.toULongLong()));
    return local.toString(TolvoTranslator::getInstance()->isSimpleCN() ? "yyyy-MM-dd hh:mm:ss" : "hh:mm:ss MM-dd-yyyy");
}

// ---- Files and directories

ulong QTolvoCtrlApp::fileSize(QString filePath)
{
    // A missing file and an empty one both give 0.
    const QFileInfo info(canonicalFilePath(filePath));
    return info.exists() ? ulong(info.size()) : 0;
}

QString QTolvoCtrlApp::fileName(QString filePath) { return QFileInfo(filePath).fileName(); }

// Cuts at the first dot, while completeBaseFileName() cuts at the last: "a.tar.gz" gives "a" here
// and "a.tar" there.
QString QTolvoCtrlApp::baseFileName(QString filePath) { return QFileInfo(filePath).baseName(); }

QString QTolvoCtrlApp::completeBaseFileName(QString filePath) { return QFileInfo(filePath).completeBaseName(); }

QString QTolvoCtrlApp::filePath(QString path, QString name) { return TolvoPathAdm::getInstance()->filePath(path, name); }

QString QTolvoCtrlApp::path(QString filePath) { return QFileInfo(canonicalFilePath(filePath)).path(); }

// The name depends on content and suffix only, so identical files with the same suffix share one
// remote name whatever they are called locally.
QString QTolvoCtrlApp::remoteFileName(QString filePath)
{
    return QString("%1.%2").arg(fileContentMd5(filePath), suffix(filePath));
}

bool QTolvoCtrlApp::copyFile(QString strFrom, QString strTo, bool replaceIfExist)
{
    const bool targetExists = QFile::exists(strTo);
    // Keeping the existing target counts as success, and the source is not even checked.
    if (targetExists && !replaceIfExist)
        return true;
    const QString source = canonicalFilePath(strFrom);
    if (!QFile::exists(source)) {
        qCritical().noquote() << "File not exist. Copy file failed: " + source;
        return false;
    }
    if (!targetExists) {
        if (QFile::copy(source, strTo))
            return true;
        qCritical().noquote() << "Failed to copy " + source + " to " + strTo;
        return false;
    }
    // The old file goes only once the new copy is complete beside it, so a
    // failed copy (or a copy onto itself) never loses it.
    const QString part = strTo + ".part-" + createUuid();
    if (!QFile::copy(source, part)) {
        qCritical().noquote() << "Failed to copy " + source + " to " + strTo;
        return false;
    }
    // The target has to go first, because QFile::rename() does not overwrite an existing file. If
    // it cannot be removed, the finished copy is dropped and the target stays as it was.
    if (!QFile::remove(strTo)) {
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, strTo)) {
        qCritical().noquote() << "Failed to copy " + source + " to " + strTo << "- the copy is kept as" << part;
        return false;
    }
    return true;
}

bool QTolvoCtrlApp::copyFile(QString strFrom, QString strTo) { return copyFile(strFrom, strTo, true); }

bool QTolvoCtrlApp::setFileWritable(QString filePath)
{
    // Read and write for the user; other accounts on the machine keep their
    // read-only access to the console's files.
    const QFileDevice::Permissions userRw = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // Adds to the permissions already set, so no existing right is taken away.
    return QFile::setPermissions(filePath, QFile::permissions(filePath) | userRw);
}

QString QTolvoCtrlApp::suffix(QString filePath) { return QFileInfo(filePath).suffix(); }

QString QTolvoCtrlApp::completeSuffix(QString filePath) { return QFileInfo(filePath).completeSuffix(); }

bool QTolvoCtrlApp::fileExist(QString filePath) { return QFileInfo(canonicalFilePath(filePath)).isFile(); }

bool QTolvoCtrlApp::dirExist(QString dirPath) { return QFileInfo(dirPath).isDir(); }

bool QTolvoCtrlApp::removeFile(QString filePath)
{
    if (!QFile::exists(filePath))
        return true;
    return QFile::remove(filePath);
}

QString QTolvoCtrlApp::canonicalFilePath(QString filePath)
{
    if (!filePath.startsWith(kFileUrl))
        return filePath;
    if (isWindowsDriveUrl(filePath))
        return filePath.remove(kFileUrl);
    return filePath.remove(QStringLiteral("file://"));
}

QString QTolvoCtrlApp::localUrlFilePath(QString filePath)
{
    // Already a local file URL (file:///C:/... or file:///home/...).
    if (filePath.startsWith(kFileUrl))
        return filePath;
    return QUrl::fromLocalFile(filePath).toString();
}

QString QTolvoCtrlApp::getStringFromUrl(QString url) { return url; }

int QTolvoCtrlApp::imageWidth(QString strImageFile)
{
    const QSize size = imageSize(canonicalFilePath(strImageFile));
    // An image that cannot be read reports 0.
    return size.isValid() ? size.width() : 0;
}

int QTolvoCtrlApp::imageHeight(QString strImageFile)
{
    const QSize size = imageSize(canonicalFilePath(strImageFile));
    return size.isValid() ? size.height() : 0;
}

QString QTolvoCtrlApp::getLocalLanguagePath() { return TolvoTranslator::languagePath(); }

QString QTolvoCtrlApp::getLocalMapPath() { return TolvoPathAdm::storageRoot() + "/maps"; }

bool QTolvoCtrlApp::createDir(QString path, QString dirName)
{
    const QDir parent(canonicalFilePath(path));
    if (!parent.exists()) {
        qCritical().noquote() << "Failed to create dir: " + path + " not exist";
        return false;
    }
    // mkdir() creates a single level and returns false when the directory already exists.
    return parent.mkdir(dirName);
}

bool QTolvoCtrlApp::removeDir(QString dir)
{
    // An empty text would name the working directory.
    if (!dir.isEmpty())
        QDir(dir).removeRecursively();
    return true;
}

QString QTolvoCtrlApp::configFilePath() { return QStringLiteral(":/ui/data/config.json"); }

QString QTolvoCtrlApp::readFile(QString jsonFile)
{
    QFile file(jsonFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Failed to open file: " + jsonFile;
        return QString();
    }
    return utf8UpToZero(file.readAll());
}

bool QTolvoCtrlApp::writeFile(QString filePath, QString fileContent)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    const QByteArray bytes = fileContent.toUtf8();
    // Compares UTF-8 bytes, not characters. flush() belongs to the test because write() may only
    // fill a buffer, so a full disk can first show up here.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written)
        qCritical().noquote() << "QTolvoCtrlApp::writeFile" << "failed to write" << filePath << file.errorString();
    return written;
}

// ---- Hashing, remote names and clouds

QString QTolvoCtrlApp::md5(QString source)
{
    // Upper-case digits, unlike fileContentMd5(), which returns lower case; the two do not compare
    // equal as text.
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString QTolvoCtrlApp::fileContentMd5(QString strFile)
{
    const QString path = canonicalFilePath(strFile);
    QFile file(path);
    if (!file.exists()) {
        qCritical().noquote() << "File " + path + " not exist";
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Can't open file " + path;
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the open file in blocks up to its end, so a large file is not held in memory whole.
    if (!hash.addData(&file)) {
        qCritical().noquote() << "QTolvoCtrlApp::fileContentMd5" << "Failed add data";
        return QString();
    }
    file.close();
    return QString::fromLatin1(hash.result().toHex());
}

// Returns the prefix that getRemoteUrl() puts before a file name: "aliyun" with "a.png" gives
// "OSS:a.png". An unknown cloud gives no prefix, which leaves the bare name.
QString QTolvoCtrlApp::getUploadBucket(QString cloud)
{
    if (cloud == "aliyun")
        return Aliyun_uploadBucket();
    if (cloud == "qiniu")
        return Qiniu_uploadBucket();
    qDebug() << "QTolvoCtrlApp::getUploadBucket" << "unknown cloud:" << cloud;
    return QString();
}

QString QTolvoCtrlApp::getRemoteUrl(QString strFileName, QString cloud) { return getUploadBucket(cloud) + strFileName; }

QString QTolvoCtrlApp::getMd5RemoteFileUrl(QString strFilePath, QString cloud)
{
    return getRemoteUrl(remoteFileName(strFilePath), cloud);
}

QString QTolvoCtrlApp::Qiniu_uploadBucket()
{
    const QString base = InstallationSettings::instance().required("qiniu", "downloadBase", "Qiniu download addresses");
    // The file name is appended directly, so without the final slash it would merge with the last
    // part of the address. An empty value has already been logged by required().
    if (!base.isEmpty() && !base.endsWith('/')) {
        qCritical().noquote() << "QTolvoCtrlApp::Qiniu_uploadBucket" << "[qiniu] downloadBase must end with \"/\"";
        return QString();
    }
    return base;
}

QString QTolvoCtrlApp::Aliyun_uploadBucket() { return QStringLiteral("OSS:"); }

QString QTolvoCtrlApp::GDPR_Encrypt(QString msg) { return AesEncrypt::GDPR_Encrypt(msg); }

QString QTolvoCtrlApp::GDPR_Decrypt(QString encryptmsg) { return AesEncrypt::GDPR_Decrypt(encryptmsg); }

// The wait runs a local event loop, so other slots, even this call again, may run before it
// returns. The lambda holds its own copy of obj for the pool thread.
bool QTolvoCtrlApp::Aliyun_isObjectExist(QString obj)
{
    return PoolTaskWait<bool>([obj] { return objectStorageHasObject(obj); }).result();
}

QString QTolvoCtrlApp::Aliyun_getObjectUrl(QString obj)
{
    return PoolTaskWait<QString>([obj] { return objectStorageSignedUrl(obj, 10); }).result();
}

// ---- Screen, device, network and misc

bool QTolvoCtrlApp::isOnline()
{
    // With the messaging server on this machine (the embedded default) the
    // robots are reachable without any outside network.
    const QString messagingHost = InstallationSettings::instance().text("xmpp", "host");
    if (messagingHost == QLatin1String("localhost") || QHostAddress(messagingHost).isLoopback())
        return true;
    // One active interface with an address is enough, loopback aside. No server is contacted, so
    // this shows a network link and not that a service answers.
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack) && !iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

// Each lock needs its own mutexUnlock() from the same thread, and so does a mutexTryLock() that
// returned true; its timeout is in milliseconds.
void QTolvoCtrlApp::mutexLock() { m_mutex.lock(); }

void QTolvoCtrlApp::mutexUnlock() { m_mutex.unlock(); }

bool QTolvoCtrlApp::mutexTryLock(int timeout) { return m_mutex.tryLock(timeout); }

QString QTolvoCtrlApp::checkOs() { return QStringLiteral("win"); }

// The camera the video calls would use: a capture device, or the test
// pattern the installation settings name.
bool QTolvoCtrlApp::hasCamera() { return AgoraRtcEngine::hasLocalCamera(); }

QString QTolvoCtrlApp::getAppVersion() { return QString::fromLatin1(kAppVersion); }

// Counts display columns, not characters: two letters and one ideograph give 4.
int QTolvoCtrlApp::getSizeOfString(QString str)
{
    int width = 0;
    for (const QChar unit : str)
        width += displayWidth(unit);
    return width;
}

// Cuts text to size columns and adds the ellipsis on top of them: "abcdef" with size 3 stops at d,
// where the width is 4, and gives "abc" plus the ellipsis. Two ideographs with size 4 are cut
// after the first, since the second reaches 4; size 5 keeps both. Text that fits comes back
// without the ellipsis.
QString QTolvoCtrlApp::getSubStrOfString(QString str, int size, QString ellipsis)
{
    QString result;
    int width = 0;
    for (const QChar unit : str) {
        const int unitWidth = displayWidth(unit);
        width += unitWidth;
        // An ideograph never takes the last allowed column.
        if (unitWidth == 2 ? width >= size : width > size)
            return result + ellipsis;
        result += unit;
    }
    return str;
}

QString QTolvoCtrlApp::getSubStrOfString(QString str, int size) { return getSubStrOfString(str, size, QString()); }

// Maps 0 to "a" and 25 to "z". There is no range check: the sum is unsigned and cut to 8 bits, so
// larger numbers run on into other characters and wrap at 256.
QString QTolvoCtrlApp::transfNumToStr(int num) { return QString(QChar(uchar(uint(num) + 97u))); }

int QTolvoCtrlApp::primaryScreenWidth()
{
    // There may be no screen at all, in which case the size is given as 0.
    const QScreen *screen = primaryScreen();
    return screen ? screen->size().width() : 0;
}

int QTolvoCtrlApp::primaryScreenHeight()
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->size().height() : 0;
}

CbSettings *QTolvoCtrlApp::settings() { return CbSettings::instance(); }

bool QTolvoCtrlApp::isAgreeGdpr() { return settings()->value("Common", "agreeGdpr", false).toBool(); }

// setValue() syncs the file, so the choice is stored before this returns.
void QTolvoCtrlApp::setAgreeGdpr(bool agree) { settings()->setValue("Common", "agreeGdpr", agree); }
