/*
 * Logs each reported departure from the protocol as a warning and keeps it as a JSON object for
 * later reading.
 */
#include "fleetlab/ViolationLog.h"

#include <QDateTime>
#include <QJsonObject>
#include <QtDebug>

namespace {
constexpr int keptViolations = 500;
}

void ViolationLog::record(const QString &sn, const QString &sender, const QString &title, const QString &problem)
{
    ++m_count;
    qWarning().noquote() << QStringLiteral("%1: protocol violation in %2 from %3: %4")
                                .arg(sn, title.isEmpty() ? QStringLiteral("a message") : title, sender, problem);
    m_recent.append(QJsonObject{{QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch()},
                                {QStringLiteral("sn"), sn},
                                {QStringLiteral("from"), sender},
                                {QStringLiteral("title"), title},
                                {QStringLiteral("problem"), problem}});
    // Only the newest 500 entries stay, while the count goes on rising: after 501 calls count() is
    // 501 and recent() has lost its first entry.
    while (m_recent.size() > keptViolations)
        m_recent.removeFirst();
}
