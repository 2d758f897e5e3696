/*
 * Accepts loopback connections, collects each request until its body is complete, records it and
 * sends the answer registered for its path. The constructor already listens on a port the system
 * chooses, so a test registers its answers and then builds addresses with url(). Everything runs
 * in the event loop of the thread that owns the server, so that loop must run for a request to be
 * served. One connection carries one request.
 */
#pragma once

// A loopback HTTP server for the REST client's odd cases: fixed answers per
// path, optionally without a Content-Length or over TLS with a given
// certificate. It remembers every request it saw.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>

class LocalHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    // Tests fill this with brace lists such as { 302, "", true, location }, so the order of the
    // fields is part of the interface.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        // When false, only the closing of the connection tells the client where the body ends.
        bool announceLength = true;
        QByteArray location; // a redirect's target
    };
    struct Seen
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer() { listen(QHostAddress::LocalHost, 0); }
    LocalHttpServer(const QSslCertificate &certificate, const QSslKey &key)
        : m_certificate(certificate), m_key(key)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    void answer(const QByteArray &path, const Answer &answer) { m_answers.insert(path, answer); }
    QUrl url(const QString &pathAndQuery) const
    {
        return QUrl(QString("%1://127.0.0.1:%2%3").arg(m_certificate.isNull() ? "http" : "https").arg(serverPort()).arg(pathAndQuery));
    }

    QList<Seen> seen;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // A null certificate means plain HTTP, here and in url(). With TLS, readyRead brings
        // decrypted data only, so a client that rejects the certificate leaves no entry in seen.
        if (!m_certificate.isNull()) {
            socket->setLocalCertificate(m_certificate);
            socket->setPrivateKey(m_key);
            socket->startServerEncryption();
        }
    }

private:
    void read(QSslSocket *socket)
    {
        // A request may arrive in several pieces. Each socket carries its own buffer as a
        // property, and the parse starts afresh on every piece.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Seen request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            // Only the first colon splits the line, so a Host value keeps its port.
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // The 4 is the length of the blank-line marker: with end at 100 and a body of 20 bytes,
        // 124 bytes must be there. Without a Content-Length the body counts as empty.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        seen.append(request);

        // Answers are looked up without the query, while seen keeps the full target.
        const QByteArray path = request.target.split('?').value(0);
        const Answer answer = m_answers.value(path, Answer{ 404, "not here" });
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nConnection: close\r\n";
        if (!answer.location.isEmpty())
            out += "Location: " + answer.location + "\r\n";
        if (answer.announceLength)
            out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        out += "\r\n" + answer.body;
        socket->write(out);
        // Qt closes the socket only after the pending answer has been written.
        socket->disconnectFromHost();
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QByteArray, Answer> m_answers;
};
