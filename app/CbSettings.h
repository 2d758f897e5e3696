#pragma once

#include <QSettings>
#include <QVariant>
#include <memory>

// The console's own preferences, setting.ini in the storage root (GB2312 text).
class CbSettings
{
public:
    static CbSettings *instance();
    static QString filePath();

    bool contains(const QString &group, const QString &key);
    void setValue(const QString &group, const QString &key, const QVariant &value);
    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant());

private:
    CbSettings();

    std::unique_ptr<QSettings> m_settings;
};
