#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// JSON that keeps the order of object members. A strict robot checks the
// order of the members it receives, and the replies it writes keep the order
// of the requests; QJsonObject sorts its keys, so it serves neither.
class OrderedJson
{
public:
    enum Kind { Null, Bool, Number, Text, Array, Object };
    using Member = QPair<QString, OrderedJson>;

    OrderedJson() = default;
    OrderedJson(bool value);
    OrderedJson(int value);
    OrderedJson(qint64 value);
    OrderedJson(double value);
    OrderedJson(const QString &value);
    OrderedJson(const char *value);
    static OrderedJson array(const QVector<OrderedJson> &items = {});
    static OrderedJson object(const QVector<Member> &members = {});

    // Parses one JSON text (RFC 8259). On failure returns a null value and
    // sets *error; a repeated member name in an object is a failure too.
    static OrderedJson parse(const QString &text, QString *error);

    Kind kind() const { return m_kind; }
    bool isObject() const { return m_kind == Object; }
    bool isArray() const { return m_kind == Array; }
    bool isText() const { return m_kind == Text; }
    bool isNumber() const { return m_kind == Number; }
    bool isBool() const { return m_kind == Bool; }

    QString text() const { return m_text; }
    double number() const { return m_number; }
    bool boolean() const { return m_bool; }
    const QVector<OrderedJson> &items() const { return m_items; }
    const QVector<Member> &members() const { return m_members; }
    QStringList memberNames() const;
    bool contains(const QString &name) const;
    // The member's value, or a null value when absent.
    OrderedJson value(const QString &name) const;
    // The member's text, or the empty text when absent or not a text.
    QString textOf(const QString &name) const;

    // Object building: appends a member (or replaces one of the same name).
    OrderedJson &set(const QString &name, const OrderedJson &value);
    OrderedJson &append(const OrderedJson &item);

    // Compact JSON text, members in their order.
    QString toText() const;
    static QString kindName(Kind kind);

private:
    void write(QString &out) const;

    Kind m_kind = Null;
    bool m_bool = false;
    double m_number = 0;
    QString m_text;
    QVector<OrderedJson> m_items;
    QVector<Member> m_members;
};
