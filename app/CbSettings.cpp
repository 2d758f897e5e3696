/*
 * Wraps one QSettings object behind calls that take a group and a key. instance() builds it on
 * first use under a static mutex, and the constructor then stores the defaults through the same
 * contains() and setValue() that callers use.
 */
#include "CbSettings.h"

#include "app/TolvoPathAdm.h"

#include <QMutex>

CbSettings *CbSettings::instance()
{
    static QMutex mutex;
    static CbSettings *settings = nullptr;
    QMutexLocker lock(&mutex);
    if (!settings)
        settings = new CbSettings();
    return settings;
}

QString CbSettings::filePath()
{
    return TolvoPathAdm::storageRoot() + "/setting.ini";
}

CbSettings::CbSettings()
    : m_settings(std::make_unique<QSettings>(filePath(), QSettings::IniFormat))
{
    // Set before the first read, because the codec decides how stored bytes become text.
    m_settings->setIniCodec("GB2312");
    // Defaults are written on first use; values already stored are kept.
    if (!contains("Common", "log"))
        setValue("Common", "log", true);
    if (!contains("Common", "agreeGdpr"))
        setValue("Common", "agreeGdpr", false);
}

bool CbSettings::contains(const QString &group, const QString &key)
{
    // The open group is state of the shared QSettings object; without the matching endGroup() the
    // next call would look inside this group.
    m_settings->beginGroup(group);
    const bool found = m_settings->contains(key);
    m_settings->endGroup();
    return found;
}

void CbSettings::setValue(const QString &group, const QString &key, const QVariant &value)
{
    m_settings->beginGroup(group);
    m_settings->setValue(key, value);
    m_settings->endGroup();
    // Writes to disk at once instead of waiting for the event loop or the destructor.
    m_settings->sync();
}

QVariant CbSettings::value(const QString &group, const QString &key, const QVariant &defaultValue)
{
    m_settings->beginGroup(group);
    const QVariant result = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return result;
}
