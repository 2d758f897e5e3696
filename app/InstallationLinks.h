#pragma once

#include <QObject>
#include <QStringList>

// The vendor web addresses the interface opens or calls, read from the
// installation settings' [links] group. Only these names can be read, so the
// interface never reaches the credentials kept in the same file.
class InstallationLinks : public QObject
{
    Q_OBJECT
public:
    explicit InstallationLinks(QObject *parent = nullptr);

    static QStringList names();

    // The address, or the empty text (with a log line) when it is not set.
    Q_INVOKABLE QString url(const QString &name) const;
    // The operator text for a link that is not set.
    Q_INVOKABLE QString missingMessage(const QString &name) const;
};
