/*
 * Decides by a lock file which process is the primary one and lets the others hand it a text over
 * a local socket. The constructor makes one attempt at the lock; the winner listens, the rest may
 * call sendMessage. A message travels as one length-prefixed frame, is acknowledged with a single
 * byte and then leaves the primary through messageReceived. Accepting and reading are driven by
 * signals, so the primary must run its event loop to answer.
 */
#include "QtSingleApplication.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QStandardPaths>
#include <unistd.h>

namespace {
// The instance is keyed by user and storage root, so one user's consoles share
// one instance, while separate storage roots (test sandboxes) do not meet.
QString instanceKey(const QString &appId)
{
    const QString storage = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The line breaks keep the parts apart: id "a1" with user 0 and id "a" with user 10 would
    // otherwise join to the same text. The 16 hex digits kept are 64 bits of the hash.
    const QByteArray hash = QCryptographicHash::hash(
        (appId + '\n' + QString::number(getuid()) + '\n' + storage).toUtf8(),
        QCryptographicHash::Sha1);
    return appId + '-' + QString::fromLatin1(hash.toHex().left(16));
}

QString runtimeDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

constexpr char kAck = '\x06';
}

QtSingleApplication::QtSingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
{
    // This runs before the body of a derived constructor, so an application name set there does
    // not enter the key.
    const QString key = instanceKey(appId);
    m_serverName = runtimeDir() + '/' + key + ".sock";
    m_lock = std::make_unique<QLockFile>(runtimeDir() + '/' + key + ".lock");
    m_lock->setStaleLockTime(0); // a lock whose process has died is taken over
    m_primary = m_lock->tryLock(0);
    if (m_primary)
        listen();
}

QtSingleApplication::~QtSingleApplication()
{
    // Closing removes the socket file, so it comes before the unlock; the other way round, it
    // could delete the socket of a process that had just taken the lock.
    if (m_server)
        m_server->close();
    if (m_primary)
        m_lock->unlock();
}

void QtSingleApplication::listen()
{
    QLocalServer::removeServer(m_serverName); // left behind by a crashed run
    m_server = new QLocalServer(this);
    // Must precede listen(), which applies the option to the socket it creates.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning("QtSingleApplication::listen failed: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readConnection(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes that came before readyRead was connected raise no further signal, so they are
            // read here.
            if (socket->bytesAvailable() > 0)
                readConnection(socket);
        }
    });
}

void QtSingleApplication::readConnection(QLocalSocket *socket)
{
    // A message is a 32-bit length followed by UTF-8 bytes.
    if (socket->property("done").toBool())
        return;
    if (socket->bytesAvailable() < 4)
        return;
    // peek leaves the length in the buffer, so a call that finds the frame incomplete can start
    // over at the next readyRead. For "hi" the length is 2 and the frame is complete at 6 bytes.
    QDataStream in(socket->peek(4));
    quint32 length = 0;
    in >> length;
    // The limit of 65536 bytes also keeps 4 + length below from wrapping in 32 bits.
    if (length > 64 * 1024) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(length));
    // One message per connection: later bytes are ignored. The mark and the acknowledgement come
    // before the signal, so a slow receiver does not hold up the sender.
    socket->setProperty("done", true);
    socket->write(&kAck, 1);
    socket->flush();
    emit messageReceived(message);
}

bool QtSingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    if (m_primary)
        return false;
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    // The running process may be busy starting up: keep trying until the time-out.
    for (;;) {
        socket.connectToServer(m_serverName);
        // Qt takes a negative time-out as "wait without limit", hence the lower bound of 1 ms once
        // the time is used up.
        if (socket.waitForConnected(qMax(1, int(timeoutMs - clock.elapsed()))))
            break;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(50);
    }
    const QByteArray body = message.toUtf8();
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(body.size());
    frame.append(body);
    socket.write(frame);
    if (!socket.waitForBytesWritten(qMax(1, int(timeoutMs - clock.elapsed()))))
        return false;
    while (socket.bytesAvailable() < 1) {
        const int left = int(timeoutMs - clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return false;
    }
    return socket.read(1) == QByteArray(1, kAck);
}
