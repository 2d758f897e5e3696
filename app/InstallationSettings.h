#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// The installation's service addresses, credentials and keys: $TOLVO_SETTINGS
// when set, otherwise tolvo.ini in the storage root. Nothing of this is built
// into the program; a feature that lacks a value says so when it is used.
class InstallationSettings
{
public:
    static InstallationSettings &instance();

    QString filePath() const { return m_path; }
    bool contains(const QString &group, const QString &key) const;
    QString text(const QString &group, const QString &key, const QString &fallback = QString()) const;
    QStringList list(const QString &group, const QString &key) const;
    // A value the named feature cannot do without: logs which setting is
    // missing (never the value) and returns the empty text when it is absent.
    QString required(const QString &group, const QString &key, const QString &feature) const;
    // The operator text for a feature that cannot run for want of a setting.
    QString missingMessage(const QString &group, const QString &key) const;

    // Re-reads the file (tests switch files between cases).
    void reload();

private:
    InstallationSettings();
    mutable QMutex m_mutex; // read from the service threads too
    std::unique_ptr<QSettings> m_settings;
    QString m_path;
};
