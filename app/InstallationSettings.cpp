/*
 * Loads one INI file and answers lookups by group and key. text() is the core: list() splits its
 * result, and required() logs when it is empty. contains(), text() and reload() take the mutex
 * themselves and it is not recursive, so they must not be called with the lock held.
 */
#include "InstallationSettings.h"

#include "app/TolvoPathAdm.h"

#include <QCoreApplication>
#include <QDebug>

InstallationSettings &InstallationSettings::instance()
{
    static InstallationSettings settings;
    return settings;
}

InstallationSettings::InstallationSettings() { reload(); }

void InstallationSettings::reload()
{
    QMutexLocker lock(&m_mutex);
    const QByteArray fromEnv = qgetenv("TOLVO_SETTINGS");
    m_path = fromEnv.isEmpty() ? TolvoPathAdm::storageRoot() + "/tolvo.ini" : QString::fromLocal8Bit(fromEnv);
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_settings->setIniCodec("UTF-8");
    // A file that does not exist is no error to QSettings; this reports one that cannot be
    // accessed or parsed.
    if (m_settings->status() != QSettings::NoError)
        qCritical() << "InstallationSettings::reload" << "cannot read" << m_path;
}

bool InstallationSettings::contains(const QString &group, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(group + '/' + key);
}

QString InstallationSettings::text(const QString &group, const QString &key, const QString &fallback) const
{
    QMutexLocker lock(&m_mutex);
    const QVariant value = m_settings->value(group + '/' + key);
    // A comma in an INI value makes QSettings hand back a list.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(',').trimmed();
    // The fallback serves only an absent key; a key present with no value gives the empty text.
    return value.isValid() ? value.toString().trimmed() : fallback;
}

QStringList InstallationSettings::list(const QString &group, const QString &key) const
{
    QStringList items;
    // Blank entries are dropped as well as empty ones, so "a, ,b" gives a and b.
    for (const QString &item : text(group, key).split(',', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

QString InstallationSettings::required(const QString &group, const QString &key, const QString &feature) const
{
    const QString value = text(group, key);
    // A key that is present but blank counts as missing too.
    if (value.isEmpty())
        qCritical().noquote() << "InstallationSettings::required" << QString("[%1] %2").arg(group, key)
                              << "is missing in" << m_path << "-" << feature << "cannot work";
    return value;
}

QString InstallationSettings::missingMessage(const QString &group, const QString &key) const
{
    return QCoreApplication::translate("InstallationSettings",
                                       "The setting [%1] %2 is missing in %3. Ask your administrator to add it.")
        .arg(group, key, m_path);
}
