/*
 * Converts between account texts and the addresses that carry them, by plain string work without
 * any state. An address is split at its first slash, then at the at sign before it, so a resource
 * may itself contain both characters.
 */
#include "robotlink/xmpp/XmppJid.h"

#include <zlib.h>

namespace XmppJid {
namespace {
// XEP-0106, section 3: the characters a local part cannot hold.
constexpr char kEscaped[] = " \"&'/:<>@\\";

// True when the two characters at this position are the hex code of a character in kEscaped; "20"
// is, "41" is not.
bool isHexPair(const QString &text, int at)
{
    if (at + 1 >= text.size())
        return false;
    bool ok = false;
    const int value = text.mid(at, 2).toInt(&ok, 16);
    return ok && QByteArray(kEscaped).contains(char(value));
}
}

// "a b" becomes "a\20b". A literal "a\20b" becomes "a\5c20b", so unescaping gives back the
// backslash and not a space, while "a\zz" stays as it is.
QString escapeLocalPart(const QString &account)
{
    QString out;
    out.reserve(account.size());
    for (int i = 0; i < account.size(); ++i) {
        const QChar c = account.at(i);
        const bool special = c.unicode() < 128 && QByteArray(kEscaped).contains(char(c.unicode()));
        // A backslash is escaped only where it would start an escape sequence.
        if (special && (c != '\\' || isHexPair(account, i + 1)))
            out += '\\' + QString::number(c.unicode(), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

QString unescapeLocalPart(const QString &localPart)
{
    QString out;
    out.reserve(localPart.size());
    for (int i = 0; i < localPart.size(); ++i) {
        if (localPart.at(i) == '\\' && isHexPair(localPart, i + 1)) {
            out += QChar(localPart.mid(i + 1, 2).toInt(nullptr, 16));
            // Skips the two digits, so the character just decoded is never taken as the start of
            // another sequence.
            i += 2;
        } else {
            out += localPart.at(i);
        }
    }
    return out;
}

QString bareJid(const QString &jid)
{
    const int slash = jid.indexOf('/');
    return slash < 0 ? jid : jid.left(slash);
}

QString localPart(const QString &jid)
{
    const QString bare = bareJid(jid);
    const int at = bare.indexOf('@');
    return at < 0 ? QString() : bare.left(at);
}

QString resource(const QString &jid)
{
    const int slash = jid.indexOf('/');
    return slash < 0 ? QString() : jid.mid(slash + 1);
}

// Local part "abc" with resource "ABC" gives "ABC"; with resource "xyz" it gives "abc".
QString accountOf(const QString &jid)
{
    const QString local = localPart(jid);
    const QString res = resource(jid);
    if (!res.isEmpty() && escapeLocalPart(res).compare(local, Qt::CaseInsensitive) == 0)
        return res;
    return unescapeLocalPart(local);
}

// Different accounts can share a number, so it does not identify an account by itself.
uint uidOf(const QString &account)
{
    const QByteArray bytes = account.toUtf8();
    return uint(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

}
