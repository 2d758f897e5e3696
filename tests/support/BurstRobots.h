#pragma once

#include "robotlink/xmpp/XmppJid.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <atomic>
#include <memory>

// The simulated robots of a burst: just enough XMPP to register, log in and
// join a room; whatever the server sends afterwards is read and dropped, so
// that a thousand of them load nothing but the server. With answerStatus set
// they also acknowledge what they receive and answer request_robot_status as
// free robots, as a console's robot list needs.
class BurstRobots : public QObject
{
public:
    // The counters are atomic so that another thread may read them while the sockets run.
    // m_accounts has no such guard, so start() and join() belong on this object's own thread.
    std::atomic<int> ready { 0 };
    std::atomic<int> failed { 0 };
    std::atomic<int> inRoom { 0 };
    // Set before start(): it is read when binding completes, to decide whether the robot announces
    // itself as available, and again on each later read.
    bool answerStatus = false;

    void start(const QStringList &accounts, const QString &domain, int port)
    {
        for (const QString &account : accounts)
            startOne(account, domain, port);
    }
    void join(const QString &roomJid)
    {
        for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
            // The account serves as the nickname in the room. maxstanzas='0' asks the room not to
            // replay old messages to each newcomer.
            it.key()->write(QString("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'>"
                                    "<history maxstanzas='0'/></x></presence>")
                                .arg(roomJid, it.value())
                                .toUtf8());
            it.key()->flush();
        }
    }

private:
    // From Registered to Binding, a value names the request already sent, whose answer is still
    // awaited.
    enum class Step { Features, Registered, Authenticated, Restarted, Binding, Ready };

    void startOne(const QString &account, const QString &domain, int port)
    {
        auto *socket = new QTcpSocket(this);
        m_accounts.insert(socket, account);
        const QString user = XmppJid::escapeLocalPart(account);
        const QByteArray header = "<?xml version='1.0'?><stream:stream to='" + domain.toUtf8()
            + "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
        // These three belong to one session. The lambdas share them, so they outlive this function
        // and last as long as the socket's connections.
        auto step = std::make_shared<Step>(Step::Features);
        auto buffer = std::make_shared<QByteArray>();
        auto joined = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::connected, socket, [socket, header] {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            socket->write(header);
        });
        // A connection lost after Ready is not counted, so failed covers only robots that never
        // finished logging in.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, step] {
            if (*step != Step::Ready)
                ++failed;
        });
        connect(socket, &QTcpSocket::readyRead, this, [=] {
            // TCP may cut a reply anywhere. The early returns below leave the partial text in the
            // buffer, and the next read completes it.
            buffer->append(socket->readAll());
            auto has = [&](const char *text) { return buffer->contains(text); };
            switch (*step) {
            case Step::Features:
                if (!has("</stream:features>"))
                    return;
                socket->write("<iq type='set' id='reg'><query xmlns='jabber:iq:register'><username>" + user.toUtf8()
                              + "</username><password>bench</password></query></iq>");
                *step = Step::Registered;
                break;
            case Step::Registered:
                // Only the id is checked, in either quote style. An error reply carries it too, so
                // an account that already exists goes straight on to log in.
                if (!has("id='reg'") && !has("id=\"reg\""))
                    return;
                // PLAIN takes NUL, user, NUL, password in base64: user r1 gives 9 bytes, sent as
                // 12 characters.
                socket->write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>"
                              + ('\0' + user.toUtf8() + '\0' + "bench").toBase64() + "</auth>");
                *step = Step::Authenticated;
                break;
            case Step::Authenticated:
                if (has("<failure")) {
                    ++failed;
                    socket->abort();
                    return;
                }
                if (!has("<success"))
                    return;
                // XMPP requires a new stream after a successful login, and the server then lists
                // its features again.
                socket->write(header);
                *step = Step::Restarted;
                break;
            case Step::Restarted:
                if (!has("</stream:features>"))
                    return;
                socket->write("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>"
                              + account.toUtf8() + "</resource></bind></iq>");
                *step = Step::Binding;
                break;
            case Step::Binding:
                if (!has("id='bind'") && !has("id=\"bind\""))
                    return;
                // Messages to the account reach only a session that is available.
                if (answerStatus)
                    socket->write("<presence/>");
                ++ready;
                *step = Step::Ready;
                break;
            case Step::Ready:
                // The room's own presence (status 110) closes the robot's join.
                if (!*joined && has("code='110'")) {
                    *joined = true;
                    // Counted once per robot: the tail kept in the buffer can show the same code
                    // again on the next read.
                    ++inRoom;
                }
                // A tail is kept in case the status or a message is cut in two.
                if (answerStatus)
                    answerMessages(socket, account, buffer.get());
                else
                    *buffer = buffer->right(32);
                // Returns rather than breaks, so that the kept tail is not cleared below.
                return;
            }
            // Reached only after a step forward. Text left over from the old step could otherwise
            // satisfy the next one's check.
            buffer->clear();
        });
        socket->connectToHost("127.0.0.1", quint16(port));
    }

    static QString attribute(const QByteArray &stanza, const char *name)
    {
        // The leading space in the key keeps id from matching the end of a longer attribute name.
        for (const char quote : { '\'', '"' }) {
            const QByteArray key = QByteArray(" ") + name + '=' + quote;
            const int from = stanza.indexOf(key);
            if (from < 0)
                continue;
            const int start = from + key.size();
            return QString::fromUtf8(stanza.mid(start, stanza.indexOf(quote, start) - start));
        }
        return QString();
    }

    static QString unescaped(QByteArray text)
    {
        // The ampersand comes last so that nothing is decoded twice: &amp;lt; becomes &lt; and not
        // <.
        text.replace("&quot;", "\"").replace("&apos;", "'").replace("&lt;", "<").replace("&gt;", ">");
        return QString::fromUtf8(text.replace("&amp;", "&"));
    }

    static QByteArray escaped(const QString &text)
    {
        return text.toHtmlEscaped().toUtf8();
    }

    // Every complete message in the buffer is acknowledged, status requests
    // answered; what may begin an unfinished one stays in the buffer.
    void answerMessages(QTcpSocket *socket, const QString &account, QByteArray *buffer)
    {
        int at = 0;
        while (true) {
            const int start = buffer->indexOf("<message", at);
            if (start < 0)
                break;
            const int end = buffer->indexOf("</message>", start);
            if (end < 0) {
                *buffer = buffer->mid(start);
                return;
            }
            const QByteArray stanza = buffer->mid(start, end - start);
            // The search resumes at the closing tag, which "<message" cannot match because of its
            // slash. After the loop at most 32 bytes stay, none from before this point, so no
            // message is answered twice: with 500 bytes and at = 490, 10 remain.
            at = end;
            const QString from = attribute(stanza, "from");
            const QString id = attribute(stanza, "id");
            // Receipts themselves are not acknowledged, or two clients could acknowledge each
            // other endlessly.
            if (stanza.contains("urn:xmpp:receipts") && !stanza.contains("<received"))
                socket->write("<message to='" + escaped(from) + "'><received xmlns='urn:xmpp:receipts' id='"
                              + escaped(id) + "'/></message>");
            const int body = stanza.indexOf("<body>");
            if (body < 0)
                continue;
            // 6 is the length of "<body>": with the tags at 40 and 60, 14 characters are taken
            // from 46. Text that is not JSON gives an empty object, whose title fails the test
            // below.
            const QJsonObject document =
                QJsonDocument::fromJson(unescaped(stanza.mid(body + 6, stanza.indexOf("</body>", body) - body - 6))
                                            .toUtf8())
                    .object();
            if (document.value("title").toString() != "request_robot_status")
                continue;
            // The id is copied from the request so that the asker can match the answer to it.
            const QJsonObject content {
                { "id", document.value("content").toObject().value("id") },
                { "timestamp", QDateTime::currentMSecsSinceEpoch() },
                { "account", account },
                { "result", "unlocked" },
                { "status", "1" },
            };
            const QString reply =
                QJsonDocument(QJsonObject { { "title", "response_robot_status" }, { "content", content } })
                    .toJson(QJsonDocument::Compact);
            socket->write("<message type='chat' to='" + escaped(from) + "'><body>" + escaped(reply)
                          + "</body></message>");
        }
        *buffer = buffer->mid(qMax(at, buffer->size() - 32));
    }

    QHash<QTcpSocket *, QString> m_accounts;
};
