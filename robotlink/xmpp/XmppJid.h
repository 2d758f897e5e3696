#pragma once

#include <QString>

// Addresses of the robot link: accounts are XEP-0106-escaped local parts, the
// exact account text travels as the resource (or as the room nick).
namespace XmppJid {

QString escapeLocalPart(const QString &account);
QString unescapeLocalPart(const QString &localPart);

QString bareJid(const QString &jid);
QString localPart(const QString &jid);
QString resource(const QString &jid);

// The account of a sender's full JID: its resource when that names the same
// account as the local part (servers case-fold local parts), otherwise the
// unescaped local part, so that no client can speak under another's account.
QString accountOf(const QString &jid);

// CRC-32 (zlib) of the account's UTF-8 bytes.
uint uidOf(const QString &account);

}
