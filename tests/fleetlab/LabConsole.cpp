/*
 * Sends hand-built requests to robots over one XMPP link and collects what comes back in an inbox
 * that tests search. Both kinds of incoming message end in onChat, which deciphers and parses the
 * body, answers a robot's ping and appends the result to m_inbox. The wait methods all go through
 * take, which runs the event loop until a message matches and removes that message. Call start
 * first, since it opens the link; unmatched messages stay in the inbox until clear.
 */
#include "LabConsole.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QTest>

LabConsole::LabConsole(const LabSettings &settings, const QString &company, QObject *parent)
    : QObject(parent),
      m_account(QStringLiteral("PC_") + XmppLink::newId()),
      m_company(company),
      m_cipher(settings.messageKey(), settings.messageIv()),
      m_link(new XmppLink(settings.server(), m_account, settings.loginToken(m_account), this))
{
    connect(m_link, &XmppLink::chatReceived, this,
            [this](const QString &from, const QString &body) { onChat(from, body, false); });
    connect(m_link, &XmppLink::groupchatReceived, this,
            [this](const QString &from, const QString &body) { onChat(from, body, true); });
}

bool LabConsole::start(bool joinRoom)
{
    bool joined = false;
    // Connected before open(), so the login signal cannot be missed. The room can only be entered
    // once the login is through, hence the join inside the handler.
    connect(m_link, &XmppLink::loggedIn, this, [this, joinRoom] {
        if (joinRoom)
            m_link->joinRoom(m_company);
    });
    connect(m_link, &XmppLink::roomJoined, this, [&joined] { joined = true; });
    m_link->open();
    if (joinRoom)
        return QTest::qWaitFor([&] { return joined; }, 10000);
    return QTest::qWaitFor([this] { return m_link->isLoggedIn(); }, 10000);
}

LabConsole::Members LabConsole::common(const QString &id) const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
            {QStringLiteral("account"), m_account}};
}

QString LabConsole::request(const QString &sn, const QString &title, const Members &members, bool encipher)
{
    const OrderedJson content = OrderedJson::object(members);
    const QString text =
        OrderedJson::object({{QStringLiteral("title"), title}, {QStringLiteral("content"), content}}).toText();
    // Like the console, the request's "id" is also the message's stanza id.
    const QString id = content.textOf(QStringLiteral("id"));
    m_link->sendChat(sn, encipher ? m_cipher.encipher(text) : text, id);
    return id;
}

QString LabConsole::appRequest(const QString &sn, const QString &package, const QString &business, const Members &extra,
                               bool encipher)
{
    Members members = common(XmppLink::newId());
    // The order of members matters: the robots check it, so the common three come first, then
    // these, then the caller's extras.
    members << OrderedJson::Member(QStringLiteral("room_no"), m_company);
    // The user application's version query names its business first.
    if (business == QLatin1String("get_version_info")) {
        members << OrderedJson::Member(QStringLiteral("business"), business)
                << OrderedJson::Member(QStringLiteral("package_name"), package);
    } else {
        members << OrderedJson::Member(QStringLiteral("package_name"), package)
                << OrderedJson::Member(QStringLiteral("business"), business);
    }
    members << extra;
    return request(sn, QStringLiteral("request_other_apk_command"), members, encipher);
}

void LabConsole::sendRaw(const QString &sn, const QString &text)
{
    m_link->sendChat(sn, text);
}

void LabConsole::onChat(const QString &from, const QString &body, bool broadcast)
{
    Received r;
    r.from = from;
    r.broadcast = broadcast;
    // A plain document starts with a brace, which is not a base64 character, so the first
    // character tells the two forms apart.
    r.enciphered = !body.startsWith(QLatin1Char('{'));
    QString error;
    r.document = OrderedJson::parse(r.enciphered ? m_cipher.decipher(body) : body, &error);
    // The answer repeats the ping's own id and is enciphered exactly when the ping was. With
    // m_answersPings off, the robot is left waiting.
    if (!broadcast && m_answersPings && r.title() == QLatin1String("request_controler_status")) {
        Members members = {{QStringLiteral("id"), r.content().textOf(QStringLiteral("id"))},
                           {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
                           {QStringLiteral("account"), m_account},
                           {QStringLiteral("result"), QStringLiteral("online")}};
        request(from, QStringLiteral("response_controler_status"), members, r.enciphered);
    }
    // Pings are stored too, answered or not, so a test can wait for one with waitFrom.
    m_inbox << r;
}

// Looks through messages that have already arrived before waiting for new ones. The predicate may
// run many times on the same message, so it must have no side effects. On time-out the result is a
// default Received.
LabConsole::Received LabConsole::take(const std::function<bool(const Received &)> &match, int timeoutMs)
{
    Received found;
    auto look = [&] {
        for (int i = 0; i < m_inbox.size(); ++i) {
            if (match(m_inbox[i])) {
                // Removing the match lets the next wait for the same id find the following reply;
                // collectReplies depends on this.
                found = m_inbox.takeAt(i);
                return true;
            }
        }
        return false;
    };
    return QTest::qWaitFor(look, timeoutMs) ? found : Received();
}

LabConsole::Received LabConsole::waitReply(const QString &id, int timeoutMs)
{
    return take([&](const Received &r) { return !r.broadcast && r.content().textOf(QStringLiteral("id")) == id; },
                timeoutMs);
}

QList<LabConsole::Received> LabConsole::collectReplies(const QString &id, int count, int timeoutMs)
{
    QList<Received> all;
    QDeadlineTimer deadline(timeoutMs);
    while (all.size() < count && !deadline.hasExpired()) {
        // Each wait gets what is left of the total, so several replies together cannot take longer
        // than timeoutMs. A wait that times out adds nothing, and the list may come back shorter
        // than count.
        const Received r = waitReply(id, int(deadline.remainingTime()));
        if (r.document.isObject())
            all << r;
    }
    return all;
}

LabConsole::Received LabConsole::waitBroadcast(const std::function<bool(const Received &)> &match, int timeoutMs)
{
    return take([&](const Received &r) { return r.broadcast && match(r); }, timeoutMs);
}

LabConsole::Received LabConsole::waitFrom(const QString &sn, const QString &title, int timeoutMs)
{
    return take([&](const Received &r) { return !r.broadcast && r.from == sn && (title.isEmpty() || r.title() == title); },
                timeoutMs);
}
