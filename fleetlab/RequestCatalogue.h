#pragma once

#include "fleetlab/OrderedJson.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// One member of a message's "content" as a strict robot expects it.
struct MemberRule
{
    enum Type { Id, Number, Text, NonEmptyText, IntegerText, TextArray, Array, Object, ObjectArray };

    QString name;
    Type type = Text;
    QStringList allowed;          // the only values a text may take; any when empty
    bool optional = false;
    QVector<MemberRule> children; // members of the object, or of each object of the array
};

// One accepted form of a message: its title, the application business it
// addresses (for "request_other_apk_command") and its members in order.
struct MessageForm
{
    QString title;
    QString business;
    QVector<MemberRule> members;
};

// Every message the console may send a robot, with its members in their
// order and types. check() lists how a received document departs from it.
class RequestCatalogue
{
public:
    static const RequestCatalogue &instance();

    // Problems with DOCUMENT, in words; empty when it is a well-formed message.
    QStringList check(const OrderedJson &document) const;

private:
    RequestCatalogue();
    void add(const QString &title, const QVector<MemberRule> &members);
    void addApp(const QString &package, const QString &business, const QVector<MemberRule> &members,
                bool businessFirst = false);

    QHash<QString, QVector<MessageForm>> m_forms; // by title
};
