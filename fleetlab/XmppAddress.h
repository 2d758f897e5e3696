#pragma once

#include <QString>

// Accounts on the messaging service: the local part of a JID is the account
// text with XEP-0106 escaping, and the exact text travels as the resource.
namespace XmppAddress {

QString escape(const QString &account);
QString unescape(const QString &localPart);
// escape(account)@domain
QString bareJid(const QString &account, const QString &domain);
// The account of a sender: the resource of a full JID, else the unescaped
// local part.
QString accountOf(const QString &jid);

} // namespace XmppAddress
