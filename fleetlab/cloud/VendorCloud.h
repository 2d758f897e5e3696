#pragma once

#include "LabHttpsServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

// The vendor's REST cloud as the fleet lab plays it: company verification,
// the shared charging piles and temporary storage credentials, behind the
// signature check of every request. Known companies are the fleet file's
// "company" and those of its "vendorCloud" member, which also holds the first
// charging piles; what the consoles change is kept in the lab's state
// directory (vendor-cloud.json).
class VendorCloud : public QObject
{
    Q_OBJECT
public:
    VendorCloud(const QString &settingsFile, const QString &fleetFile, const QString &stateDir,
                QObject *parent = nullptr);

    // False with the reason when a setting, the certificate or the port is missing.
    bool start(quint16 port, QString *error);
    quint16 port() const;

    LabHttpResponse handle(const LabHttpRequest &request);

private:
    QString signatureProblem(const LabHttpRequest &request) const;
    LabHttpResponse verifyCompany(const QByteArray &body);
    LabHttpResponse chargePiles(const QString &md5) const;
    LabHttpResponse setChargeStatus(const QUrl &target);
    LabHttpResponse saveChargePiles(const QByteArray &body);
    LabHttpResponse storageCredentials(const QUrl &target);
    void loadConfiguration(const QString &fleetFile);
    void saveState() const;

    QString m_settingsFile;
    QString m_statePath;
    QString m_appId;
    QString m_appKey;
    QMap<QString, int> m_companyReplyDelayMs; // the known companies
    QJsonObject m_state;
    LabHttpsServer *m_server = nullptr;
};
