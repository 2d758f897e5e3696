/*
 * Looks up a fixed set of link names in the installation settings: url() checks the name against
 * names() before asking for the value, while missingMessage() just builds text from the name it
 * gets.
 */
#include "InstallationLinks.h"

#include "app/InstallationSettings.h"

#include <QDebug>

namespace {
const char *const kGroup = "links";
}

InstallationLinks::InstallationLinks(QObject *parent)
    : QObject(parent)
{
}

QStringList InstallationLinks::names()
{
    return { QStringLiteral("updateInternational"), QStringLiteral("updateChinese"),
             QStringLiteral("businessCloudLogin") };
}

QString InstallationLinks::url(const QString &name) const
{
    if (!names().contains(name)) {
        qWarning() << "InstallationLinks::url" << "no such link:" << name;
        return QString();
    }
    // The last argument only words the log line for a missing value.
    return InstallationSettings::instance().required(kGroup, name, QStringLiteral("the link ") + name);
}

QString InstallationLinks::missingMessage(const QString &name) const
{
    return InstallationSettings::instance().missingMessage(kGroup, name);
}
