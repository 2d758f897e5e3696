#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

// Every departure from the protocol that any robot of the fleet noticed in
// what it received. In test mode a non-empty log fails the run.
class ViolationLog : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void record(const QString &sn, const QString &sender, const QString &title, const QString &problem);
    int count() const { return m_count; }
    QJsonArray recent() const { return m_recent; }

private:
    int m_count = 0;
    QJsonArray m_recent;
};
