#pragma once

#include "fleetlab/LabSettings.h"
#include "fleetlab/MessageCipher.h"
#include "fleetlab/OrderedJson.h"
#include "fleetlab/XmppLink.h"

#include <QList>
#include <QObject>
#include <functional>

// The console side of the fleet lab's tests: a bare XMPP client that logs in
// as a "PC_..." account, joins the company room and exchanges documents with
// the robots. It writes requests by hand, so tests can also send them wrong.
class LabConsole : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        QString from;
        bool enciphered = false;
        bool broadcast = false;
        OrderedJson document;
        QString title() const { return document.textOf(QStringLiteral("title")); }
        OrderedJson content() const { return document.value(QStringLiteral("content")); }
    };
    using Members = QVector<OrderedJson::Member>;

    LabConsole(const LabSettings &settings, const QString &company, QObject *parent = nullptr);

    QString account() const { return m_account; }
    QString company() const { return m_company; }
    XmppLink &link() { return *m_link; }
    // Whether the console answers the robots' request_controler_status.
    void setAnswersPings(bool answers) { m_answersPings = answers; }

    // Logs in and, unless told otherwise, joins the company room; false on time-out.
    bool start(bool joinRoom = true);

    // The content members that open most requests: "id", "timestamp", "account".
    Members common(const QString &id) const;
    // Sends {"title": TITLE, "content": {MEMBERS}}; returns the "id" member.
    QString request(const QString &sn, const QString &title, const Members &members, bool encipher = false);
    // A request to one of the robot's applications, its members after
    // "room_no", "package_name" and "business".
    QString appRequest(const QString &sn, const QString &package, const QString &business, const Members &extra = {},
                       bool encipher = false);
    void sendRaw(const QString &sn, const QString &text);

    // The first instant message from SN answering ID; a null document on time-out.
    Received waitReply(const QString &id, int timeoutMs = 5000);
    // Every further instant message answering ID that arrives within TIMEOUTMS.
    QList<Received> collectReplies(const QString &id, int count, int timeoutMs);
    Received waitBroadcast(const std::function<bool(const Received &)> &match, int timeoutMs = 5000);
    // The first instant message from SN, titled TITLE unless that is empty.
    Received waitFrom(const QString &sn, const QString &title = QString(), int timeoutMs = 5000);
    void clear() { m_inbox.clear(); }

private:
    Received take(const std::function<bool(const Received &)> &match, int timeoutMs);
    void onChat(const QString &from, const QString &body, bool broadcast);

    const QString m_account;
    const QString m_company;
    const MessageCipher m_cipher;
    XmppLink *const m_link;
    bool m_answersPings = true;
    QList<Received> m_inbox;
};
