/*
 * Holds JSON values whose object members stay in the order in which they were added, and converts
 * them to and from text. Members live in a plain vector that is searched from the front, which
 * keeps the order at the price of linear lookups. Parsing is done by a recursive-descent Parser
 * that builds its result with the same set() and append() that other callers use. Writing walks
 * the value recursively and appends to one string. Accessors do not fail on the wrong kind: they
 * give the default of the field they read, so a caller that cares must test the kind first.
 */
#include "fleetlab/OrderedJson.h"

#include <QSet>
#include <cmath>

OrderedJson::OrderedJson(bool value) : m_kind(Bool), m_bool(value) {}
OrderedJson::OrderedJson(int value) : m_kind(Number), m_number(value) {}
// A double holds whole numbers exactly up to 2^53; a larger qint64 may be rounded here.
OrderedJson::OrderedJson(qint64 value) : m_kind(Number), m_number(double(value)) {}
OrderedJson::OrderedJson(double value) : m_kind(Number), m_number(value) {}
OrderedJson::OrderedJson(const QString &value) : m_kind(Text), m_text(value) {}
// Without this overload a string literal would turn into a Bool, because C++ prefers the built-in
// conversion from pointer to bool over one that goes through QString.
OrderedJson::OrderedJson(const char *value) : m_kind(Text), m_text(QString::fromUtf8(value)) {}

OrderedJson OrderedJson::array(const QVector<OrderedJson> &items)
{
    OrderedJson v;
    v.m_kind = Array;
    v.m_items = items;
    return v;
}

// Goes through set(), so a name given twice leaves one member, at the first position and with the
// last value.
OrderedJson OrderedJson::object(const QVector<Member> &members)
{
    OrderedJson v;
    v.m_kind = Object;
    for (const Member &m : members)
        v.set(m.first, m.second);
    return v;
}

QStringList OrderedJson::memberNames() const
{
    QStringList names;
    for (const Member &m : m_members)
        names << m.first;
    return names;
}

bool OrderedJson::contains(const QString &name) const
{
    for (const Member &m : m_members)
        if (m.first == name)
            return true;
    return false;
}

// Returns a copy, so changing the result leaves this object as it was; set() has to be called to
// store a change.
OrderedJson OrderedJson::value(const QString &name) const
{
    for (const Member &m : m_members)
        if (m.first == name)
            return m.second;
    return OrderedJson();
}

QString OrderedJson::textOf(const QString &name) const
{
    return value(name).text();
}

// Replacing a value keeps the member's place: setting "a" again in {"a":1,"b":2} leaves "a" in
// front. A value of another kind becomes an object by this call, which lets a default-constructed
// value be filled directly. The returned reference allows calls to be chained.
OrderedJson &OrderedJson::set(const QString &name, const OrderedJson &value)
{
    m_kind = Object;
    for (Member &m : m_members) {
        if (m.first == name) {
            m.second = value;
            return *this;
        }
    }
    m_members.append(Member(name, value));
    return *this;
}

// Makes the value an array whatever it was before, so a null value can be filled without calling
// array() first.
OrderedJson &OrderedJson::append(const OrderedJson &item)
{
    m_kind = Array;
    m_items.append(item);
    return *this;
}

QString OrderedJson::kindName(Kind kind)
{
    switch (kind) {
    case Null: return QStringLiteral("null");
    case Bool: return QStringLiteral("boolean");
    case Number: return QStringLiteral("number");
    case Text: return QStringLiteral("text");
    case Array: return QStringLiteral("array");
    case Object: return QStringLiteral("object");
    }
    return QString();
}

static void writeString(QString &out, const QString &s)
{
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

void OrderedJson::write(QString &out) const
{
    switch (m_kind) {
    case Null: out += QLatin1String("null"); break;
    case Bool: out += m_bool ? QLatin1String("true") : QLatin1String("false"); break;
    case Number:
        // Whole numbers below 2^53 are written through qint64 to avoid a fraction or an exponent,
        // so 3.0 gives 3. For other numbers 17 significant digits are enough to read the same
        // double back, though 0.1 then appears as 0.10000000000000001. JSON has no infinity or
        // NaN, so those become null.
        if (std::isfinite(m_number) && std::floor(m_number) == m_number && std::fabs(m_number) < 9007199254740992.0)
            out += QString::number(qint64(m_number));
        else if (std::isfinite(m_number))
            out += QString::number(m_number, 'g', 17);
        else
            out += QLatin1String("null");
        break;
    case Text: writeString(out, m_text); break;
    case Array:
        out += QLatin1Char('[');
        for (int i = 0; i < m_items.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            m_items[i].write(out);
        }
        out += QLatin1Char(']');
        break;
    case Object:
        out += QLatin1Char('{');
        for (int i = 0; i < m_members.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            writeString(out, m_members[i].first);
            out += QLatin1Char(':');
            m_members[i].second.write(out);
        }
        out += QLatin1Char('}');
        break;
    }
}

QString OrderedJson::toText() const
{
    QString out;
    write(out);
    return out;
}

namespace {

// Each parse function starts with m_pos on the first character of its item and, on success, leaves
// it just behind the last one. On failure it returns false with the reason in m_error. The text is
// held by reference, so it must outlive the parser.
class Parser
{
public:
    explicit Parser(const QString &text) : m_s(text) {}

    // Accepts one value with white space around it and nothing more: "1 2" fails at the 2. On
    // failure the partly built value is dropped and the message gets the offset where reading
    // stopped. The error pointer may be null.
    OrderedJson document(QString *error)
    {
        OrderedJson v;
        skipSpace();
        bool ok = parseValue(v, 0);
        if (ok) {
            skipSpace();
            if (m_pos != m_s.size())
                ok = fail(QStringLiteral("text after the JSON value"));
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(m_error).arg(m_pos);
            return OrderedJson();
        }
        if (error)
            error->clear();
        return v;
    }

private:
    // Keeps the first reason given. It returns false so that a caller can report and leave in one
    // statement.
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    // JSON allows just these four characters as white space; QChar::isSpace() would accept more.
    void skipSpace()
    {
        while (m_pos < m_s.size()) {
            const ushort c = m_s[m_pos].unicode();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
    }

    // Near the end of the text midRef() gives a shorter piece, which compares unequal, so no
    // length test is needed.
    bool literal(const char *word)
    {
        const QLatin1String w(word);
        if (m_s.midRef(m_pos, w.size()) != w)
            return fail(QStringLiteral("invalid literal"));
        m_pos += w.size();
        return true;
    }

    // Picks the kind from the first character. The depth limit bounds the recursion through
    // parseObject() and parseArray(): the outermost value has depth 0, so 65 nested brackets pass
    // and a 66th fails.
    bool parseValue(OrderedJson &out, int depth)
    {
        if (depth > 64)
            return fail(QStringLiteral("nested too deeply"));
        if (m_pos >= m_s.size())
            return fail(QStringLiteral("unexpected end"));
        const QChar c = m_s[m_pos];
        switch (c.unicode()) {
        case '{': return parseObject(out, depth);
        case '[': return parseArray(out, depth);
        case '"': {
            QString s;
            if (!parseString(s))
                return false;
            out = OrderedJson(s);
            return true;
        }
        // The value is stored before the word has been checked, which does no harm because
        // document() drops the result when literal() fails.
        case 't': out = OrderedJson(true); return literal("true");
        case 'f': out = OrderedJson(false); return literal("false");
        case 'n': out = OrderedJson(); return literal("null");
        default: return parseNumber(out);
        }
    }

    bool parseObject(OrderedJson &out, int depth)
    {
        ++m_pos;
        out = OrderedJson::object();
        // set() would let a repeated name replace the earlier member, so repetitions must be
        // caught before it is called.
        QSet<QString> seen;
        skipSpace();
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('}')) {
            ++m_pos;
            return true;
        }
        // After a comma the loop starts again and insists on a name, so {"a":1,} is refused. The
        // empty object has been dealt with above for the same reason.
        for (;;) {
            skipSpace();
            if (m_pos >= m_s.size() || m_s[m_pos] != QLatin1Char('"'))
                return fail(QStringLiteral("member name expected"));
            QString name;
            if (!parseString(name))
                return false;
            if (seen.contains(name))
                return fail(QStringLiteral("member \"%1\" given twice").arg(name));
            seen.insert(name);
            skipSpace();
            if (m_pos >= m_s.size() || m_s[m_pos] != QLatin1Char(':'))
                return fail(QStringLiteral("':' expected"));
            ++m_pos;
            skipSpace();
            OrderedJson v;
            if (!parseValue(v, depth + 1))
                return false;
            out.set(name, v);
            skipSpace();
            if (m_pos >= m_s.size())
                return fail(QStringLiteral("unexpected end"));
            if (m_s[m_pos] == QLatin1Char(',')) {
                ++m_pos;
                continue;
            }
            if (m_s[m_pos] == QLatin1Char('}')) {
                ++m_pos;
                return true;
            }
            return fail(QStringLiteral("',' or '}' expected"));
        }
    }

    bool parseArray(OrderedJson &out, int depth)
    {
        ++m_pos;
        out = OrderedJson::array();
        skipSpace();
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char(']')) {
            ++m_pos;
            return true;
        }
        // A comma must be followed by another value: in [1,] the closing bracket reaches
        // parseNumber(), which reports "value expected".
        for (;;) {
            skipSpace();
            OrderedJson v;
            if (!parseValue(v, depth + 1))
                return false;
            out.append(v);
            skipSpace();
            if (m_pos >= m_s.size())
                return fail(QStringLiteral("unexpected end"));
            if (m_s[m_pos] == QLatin1Char(',')) {
                ++m_pos;
                continue;
            }
            if (m_s[m_pos] == QLatin1Char(']')) {
                ++m_pos;
                return true;
            }
            return fail(QStringLiteral("',' or ']' expected"));
        }
    }

    bool hex4(uint &value)
    {
        if (m_pos + 4 > m_s.size())
            return fail(QStringLiteral("short \\u escape"));
        bool ok = false;
        value = m_s.midRef(m_pos, 4).toUInt(&ok, 16);
        if (!ok)
            return fail(QStringLiteral("invalid \\u escape"));
        m_pos += 4;
        return true;
    }

    // Steps over the opening quote and appends to out, which the caller must pass in empty. A raw
    // control character, such as a line break inside the quotes, is an error.
    bool parseString(QString &out)
    {
        ++m_pos;
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos++];
            if (c == QLatin1Char('"'))
                return true;
            if (c.unicode() < 0x20)
                return fail(QStringLiteral("control character in a text"));
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // text.
            if (m_pos >= m_s.size())
                break;
            const QChar e = m_s[m_pos++];
            switch (e.unicode()) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                uint code = 0;
                if (!hex4(code))
                    return false;
                // Each escape gives one UTF-16 unit. A character beyond U+FFFF comes as two
                // escapes in a row, and the two units form its surrogate pair in the QString.
                out += QChar(ushort(code));
                break;
            }
            default: return fail(QStringLiteral("invalid escape"));
            }
        }
        return fail(QStringLiteral("unterminated text"));
    }

    bool parseNumber(OrderedJson &out)
    {
        const int start = m_pos;
        // isDigit() is also true for the digits of other scripts, hence the limit to ASCII.
        // Returns how many digits were passed, and zero is an error wherever digits are required.
        auto digits = [this] {
            const int from = m_pos;
            while (m_pos < m_s.size() && m_s[m_pos].isDigit() && m_s[m_pos].unicode() < 128)
                ++m_pos;
            return m_pos - from;
        };
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('-'))
            ++m_pos;
        // A leading zero ends the whole part. In 012 the number is therefore 0, and the 1 behind
        // it is refused by whoever called parseValue().
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('0'))
            ++m_pos;
        else if (digits() == 0)
            return fail(QStringLiteral("value expected"));
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('.')) {
            ++m_pos;
            if (digits() == 0)
                return fail(QStringLiteral("digits expected after '.'"));
        }
        if (m_pos < m_s.size() && (m_s[m_pos] == QLatin1Char('e') || m_s[m_pos] == QLatin1Char('E'))) {
            ++m_pos;
            if (m_pos < m_s.size() && (m_s[m_pos] == QLatin1Char('+') || m_s[m_pos] == QLatin1Char('-')))
                ++m_pos;
            if (digits() == 0)
                return fail(QStringLiteral("digits expected in the exponent"));
        }
        bool ok = false;
        const double v = m_s.midRef(start, m_pos - start).toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("invalid number"));
        out = OrderedJson(v);
        return true;
    }

    const QString &m_s;
    int m_pos = 0;
    QString m_error;
};

} // namespace

OrderedJson OrderedJson::parse(const QString &text, QString *error)
{
    return Parser(text).document(error);
}
