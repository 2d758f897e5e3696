/*
 * Turns account texts into JID local parts and back through one table that both directions share,
 * so an entry added there is escaped and restored alike. A sender's account is taken from the
 * resource where there is one, which needs no unescaping.
 */
#include "fleetlab/XmppAddress.h"

#include <QVector>

namespace {

struct Escape
{
    QChar c;
    const char *code;
};

const QVector<Escape> &escapes()
{
    static const QVector<Escape> table = {
        {QLatin1Char(' '), "\\20"}, {QLatin1Char('"'), "\\22"}, {QLatin1Char('&'), "\\26"},
        {QLatin1Char('\''), "\\27"}, {QLatin1Char('/'), "\\2f"}, {QLatin1Char(':'), "\\3a"},
        {QLatin1Char('<'), "\\3c"}, {QLatin1Char('>'), "\\3e"}, {QLatin1Char('@'), "\\40"},
        {QLatin1Char('\\'), "\\5c"},
    };
    return table;
}

// The escape code starting at position i, or -1.
int codeAt(const QString &s, int i)
{
    const auto &table = escapes();
    for (int k = 0; k < table.size(); ++k)
        if (s.midRef(i, 3).compare(QLatin1String(table[k].code), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

} // namespace

// The text a\20b becomes a\5c20b, since its backslash would otherwise be read back as part of a
// space, while a\b stays as it is.
QString XmppAddress::escape(const QString &account)
{
    QString out;
    for (int i = 0; i < account.size(); ++i) {
        const QChar c = account[i];
        // A backslash is escaped only where it would read as an escape code.
        if (c == QLatin1Char('\\') && codeAt(account, i) < 0) {
            out += c;
            continue;
        }
        bool escaped = false;
        for (const Escape &e : escapes()) {
            if (e.c == c) {
                out += QLatin1String(e.code);
                escaped = true;
                break;
            }
        }
        if (!escaped)
            out += c;
    }
    return out;
}

QString XmppAddress::unescape(const QString &localPart)
{
    QString out;
    for (int i = 0; i < localPart.size(); ++i) {
        const int k = localPart[i] == QLatin1Char('\\') ? codeAt(localPart, i) : -1;
        if (k >= 0) {
            out += escapes()[k].c;
            // With the loop's own step this passes all three characters of the code. The restored
            // character is not scanned again, so \5c20 gives the text \20 and not a space.
            i += 2;
        } else {
            out += localPart[i];
        }
    }
    return out;
}

QString XmppAddress::bareJid(const QString &account, const QString &domain)
{
    return escape(account) + QLatin1Char('@') + domain;
}

QString XmppAddress::accountOf(const QString &jid)
{
    const int slash = jid.indexOf(QLatin1Char('/'));
    if (slash >= 0 && slash + 1 < jid.size())
        return jid.mid(slash + 1);
    const QString bare = slash >= 0 ? jid.left(slash) : jid;
    const int at = bare.indexOf(QLatin1Char('@'));
    // A JID without a local part, such as a bare domain, gives a null string.
    return at > 0 ? unescape(bare.left(at)) : QString();
}
