/*
 * Drives the messaging service for the interface: operations are posted to m_sdk, which works on
 * m_sigThread, and its answers return through m_callback and leave as signals. The wanted channel
 * is kept in m_company, so one chosen while the login is still under way is joined by
 * onLoginSuccess() once the service accepts the account. m_company and m_msgMap are reached from
 * both threads, each under its own mutex. Nothing posted takes effect before login() has started
 * the service's thread.
 */
#include "robotlink/AgoraSigEngine.h"

#include "app/InstallationSettings.h"
#include "robotlink/AesEncrypt.h"
#include "robotlink/AgoraSigEngineCallback.h"
#include "robotlink/QSigThread.h"
#include "robotlink/SignalingSdk.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QRegularExpression>
#include <atomic>
#include <utility>

namespace {
std::atomic<AgoraSigEngine *> s_instance { nullptr };
// Serialises the creation alone; once s_instance is set, getInstance() reads it without the lock.
QMutex s_instanceMutex;

// The token never expires: the largest unsigned 32-bit value.
const QString kTokenExpiry = QStringLiteral("4294967295");

// Looks for the quoted name anywhere in the text, so a message that merely has "pwd" as a value
// counts as well.
bool holdsPassword(const QString &msg)
{
    return msg.contains(QLatin1String("\"pwd\""));
}

// The enciphered form of a message with a password is left out of the log as
// well: every installation's robots and consoles share its key.
QString loggableCipher(const QString &cipher, const QString &plain)
{
    return holdsPassword(plain) ? QStringLiteral("(left out: the message holds a password)") : cipher;
}
}

AgoraSigEngine *AgoraSigEngine::getInstance()
{
    AgoraSigEngine *engine = s_instance.load(std::memory_order_acquire);
    if (!engine) {
        QMutexLocker lock(&s_instanceMutex);
        // Another thread may have built the engine while this one waited for the lock. The mutex
        // already orders the two, so a relaxed load is enough.
        engine = s_instance.load(std::memory_order_relaxed);
        if (!engine) {
            engine = new AgoraSigEngine(std::unique_ptr<SignalingSdk>(SignalingSdk::create()), nullptr);
            // Whichever thread asks first, the engine belongs to the application's.
            engine->moveToThread(qApp->thread());
            // Parent and child must live in the same thread, so this comes after the move. The
            // application then deletes the engine.
            engine->setParent(qApp);
            s_instance.store(engine, std::memory_order_release);
        }
    }
    return engine;
}

AgoraSigEngine::AgoraSigEngine(std::unique_ptr<SignalingSdk> sdk, QObject *parent)
    : QObject(parent),
      m_sdk(std::move(sdk)),
      m_sigThread(new QSigThread(m_sdk.get(), this)),
      m_callback(std::make_unique<AgoraSigEngineCallback>(this))
{
    // Has to be set before the thread starts, since the service calls its callback without a null
    // check.
    m_sdk->setCallback(m_callback.get());
}

// The thread must have ended before the members go, because the service and the callback are used
// on it. The leave and the logout are only posted here; the service still carries them out after
// quit(). The two waits take at most about 600 ms together.
AgoraSigEngine::~AgoraSigEngine()
{
    qDebug() << "AgoraSigEngine::~AgoraSigEngine";
    const QString company = this->company();
    if (!company.isEmpty())
        m_sdk->channelLeave(company);
    m_sdk->logout();
    if (m_sigThread->isRunning()) {
        m_sigThread->quit();
        if (!m_sigThread->wait(300)) {
            m_sigThread->terminate();
            m_sigThread->wait(300);
        }
    }
    // Clears the shared pointer only when it points to this engine; one built directly over
    // another service leaves it alone. The exchange overwrites its first argument on failure,
    // hence the local copy.
    AgoraSigEngine *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

// Holds nothing random or time-dependent, so the same account and settings give the same token at
// each login. That matters because the service registers the account with it as the password.
QString AgoraSigEngine::loginToken(const QString &account, const QString &appId, const QString &appCertificate)
{
    if (appId.isEmpty() || appCertificate.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash((account + appId + appCertificate + kTokenExpiry).toUtf8(),
                                                       QCryptographicHash::Md5)
                                  .toHex()
                                  .toUpper();
    return "1:" + appId + ':' + kTokenExpiry + ':' + QString::fromLatin1(digest);
}

QString AgoraSigEngine::loggable(const QString &msg)
{
    if (!holdsPassword(msg))
        return msg;
    // The value is either a quoted string, with escaped quotes inside it, or a bare run up to a
    // space, comma or closing bracket. Thus {"pwd": "a\"b","n":1} becomes {"pwd": "***","n":1},
    // and {"pwd":12} becomes {"pwd":"***"}.
    static const QRegularExpression pwd(QStringLiteral(R"(("pwd"\s*:\s*)("(?:[^"\\]|\\.)*"|[^\s,}\]]+))"));
    QString out = msg;
    out.replace(pwd, QStringLiteral(R"(\1"***")"));
    return out;
}

QString AgoraSigEngine::company() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_company;
}

// Reads and clears under one lock, so two callers cannot both get the channel and leave it twice.
QString AgoraSigEngine::takeCompany()
{
    QMutexLocker lock(&m_stateMutex);
    return std::exchange(m_company, QString());
}

void AgoraSigEngine::login(QString account, QString company)
{
    qDebug().noquote() << "AgoraSigEngine::login" << "account: " << account << "company: " << company;
    {
        // Stored before the login is posted, because onLoginSuccess() reads it on the service's
        // thread.
        QMutexLocker lock(&m_stateMutex);
        m_company = company;
    }
    const InstallationSettings &settings = InstallationSettings::instance();
    const QString feature = QStringLiteral("the signaling login");
    const QString appId = settings.required("signaling", "appId", feature);
    const QString appCertificate = settings.required("signaling", "appCertificate", feature);
    // An empty appId or appCertificate gives an empty token, which the service answers with
    // onLoginFailed().
    m_sdk->login(account, loginToken(account, appId, appCertificate));
    // Does nothing when the thread already runs, as at a second login.
    m_sigThread->start(QThread::InheritPriority);
}

// Posts the leave before the logout, since the service ignores a leave once it is logging out. The
// thread keeps running for the next login.
void AgoraSigEngine::logout()
{
    qDebug() << "AgoraSigEngine::logout";
    const QString company = takeCompany();
    if (!company.isEmpty())
        m_sdk->channelLeave(company);
    m_sdk->logout();
}

// Moves from the stored channel to the new one; an empty name just leaves. Before the login is
// accepted the service ignores both operations, and the stored name is what counts.
void AgoraSigEngine::channelJoin(QString company)
{
    qDebug().noquote() << "AgoraSigEngine::channelJoin" << "Company: " << company;
    QString previous;
    {
        QMutexLocker lock(&m_stateMutex);
        previous = std::exchange(m_company, company);
    }
    if (!previous.isEmpty())
        m_sdk->channelLeave(previous);
    if (!company.isEmpty())
        m_sdk->channelJoin(company);
}

void AgoraSigEngine::channelLeave(QString company)
{
    qDebug().noquote() << "AgoraSigEngine::channelLeave" << "Company: " << company;
    if (!company.isEmpty())
        m_sdk->channelLeave(company);
    QMutexLocker lock(&m_stateMutex);
    // Leaving A while B is the current channel must not forget B.
    if (company == m_company)
        m_company.clear();
}

void AgoraSigEngine::messageInstantSend(QString account, QString msg, QString msgID, bool encrypt)
{
    if (encrypt) {
        const QString cipher = AesEncrypt::GDPR_Encrypt(msg);
        qDebug().noquote() << "AgoraSigEngine::messageInstantSend" << "sn:" << account << ", msgID:" << msgID
                           << ", msg:" << loggable(msg) << "\n--gdpr--\n" << loggableCipher(cipher, msg);
        m_sdk->messageInstantSend(account, cipher, msgID);
        return;
    }
    qDebug().noquote() << "AgoraSigEngine::messageInstantSend" << "sn:" << account << ", msgID:" << msgID
                       << ", msg:" << loggable(msg);
    m_sdk->messageInstantSend(account, msg, msgID);
}

void AgoraSigEngine::messageInstantSend(QString account, QString msg, QString msgID)
{
    messageInstantSend(account, msg, msgID, false);
}

// The first type recorded for an identifier stands; a duplicate is logged and dropped.
void AgoraSigEngine::mapMsg(QString msgID, QString type)
{
    QMutexLocker lock(&m_msgMapMutex);
    if (m_msgMap.contains(msgID)) {
        qWarning().noquote() << "AgoraSigEngine::mapMsg, has msgID already." << msgID;
        return;
    }
    m_msgMap.insert(msgID, type);
}

// An unknown identifier gives an empty string.
QString AgoraSigEngine::getMsgType(QString msgID)
{
    QMutexLocker lock(&m_msgMapMutex);
    return m_msgMap.value(msgID);
}

void AgoraSigEngine::removeMsg(QString msgID)
{
    QMutexLocker lock(&m_msgMapMutex);
    m_msgMap.remove(msgID);
}

void AgoraSigEngine::clearMsgMap()
{
    QMutexLocker lock(&m_msgMapMutex);
    m_msgMap.clear();
}

int AgoraSigEngine::msgMapSize()
{
    QMutexLocker lock(&m_msgMapMutex);
    return m_msgMap.size();
}

// A second way into receiveInstant(), with the same choice between plain and enciphered text; it
// runs on the thread that invokes the slot.
void AgoraSigEngine::onMacMessageInstantReceive(QString account, uint uid, QString msg)
{
    qDebug().noquote() << "AgoraSigEngine::onMacMessageInstantReceive" << "sn:" << account << ", msg:" << loggable(msg);
    receiveInstant("AgoraSigEngine::onMacMessageInstantReceive", account, uid, msg);
}

void AgoraSigEngine::onLoginSuccess(uint uid, int fd)
{
    qDebug() << "AgoraSigEngine::onLoginSuccess" << "uid: " << uid << "fd: " << fd;
    // Empty when no channel was given or logout() has taken it meanwhile; then none is joined.
    const QString company = this->company();
    if (!company.isEmpty())
        m_sdk->channelJoin(company);
    emit loginSuccess(uid, fd);
}

// Plain when it begins with "{" and names "content"; anything else is the
// enciphered form. Deciphering happens on the service's thread.
void AgoraSigEngine::receiveInstant(const char *where, const QString &account, uint uid, const QString &msg)
{
    if (msg.startsWith(QLatin1Char('{')) && msg.contains(QLatin1String("content"))) {
        qDebug().noquote() << where << "sn:" << account << ", msg:" << loggable(msg);
        emit messageInstantReceive(account, uid, msg);
        return;
    }
    const QString decoded = AesEncrypt::GDPR_Decrypt(msg);
    emit messageInstantReceive(account, uid, decoded);
    // The password test needs the deciphered text, as the cipher itself shows nothing.
    qDebug().noquote() << where << "sn2222:\n" << account << loggableCipher(msg, decoded)
                       << "\n----gdpr-----\n decode: decodemsg:\n" << loggable(decoded);
}
