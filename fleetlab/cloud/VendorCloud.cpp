/*
 * Answers a vendor's REST calls in place of the real cloud. Each HTTP request enters through
 * handle, which first has signatureProblem judge its signature and then passes it to the one
 * method that matches its verb and path. Those methods share m_state, a JSON object holding the
 * piles and a log of calls; a method that changes it calls saveState, which writes the whole
 * object to disk. The constructor must have read the state file before the configuration is
 * applied, and nothing listens until start has succeeded.
 */
#include "VendorCloud.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QUrlQuery>
#include <QtGlobal>

namespace {
constexpr qint64 kSignatureWindowSeconds = 5 * 60;
// Prefix of the company and pile calls; the storage call in handle lies outside it.
const QString kServiceRoot = QStringLiteral("/tolvo-rest");

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Builds the answer of a call that was understood, whether granted or refused: HTTP status is 200
// in both cases, and "success" tells them apart. On success errCode is the number 0, on refusal a
// text such as "STUB_NOT_FOUND".
LabHttpResponse envelope(bool success, const QJsonValue &data = QJsonValue(), const QString &errCode = QString(),
                         const QString &msg = QString())
{
    QJsonObject reply{ { "success", success }, { "errCode", success ? QJsonValue(0) : QJsonValue(errCode) },
                       { "msg", msg }, { "data", data } };
    return { 200, json(reply) };
}

// Builds an answer that fails at the HTTP level. The status is repeated as a number in errCode, so
// failure(404, ...) sends a 404 whose body also says 404, and there is no "data" member.
LabHttpResponse failure(int status, const QString &msg)
{
    return { status, json({ { "success", false }, { "errCode", status }, { "msg", msg } }) };
}

// Each character is drawn from the 62 of the alphabet with the system's random source; bounded
// excludes its upper end, so the index runs from 0 to 61.
QString randomText(int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::system()->bounded(alphabet.size()));
    return text;
}

// The reply's record of a pile: its members without the map digest.
QJsonObject pileRecord(const QJsonObject &pile)
{
    // Works on a copy, so the stored pile keeps its "md5", by which chargePiles and
    // saveChargePiles find the piles of a map.
    QJsonObject record = pile;
    record.remove("md5");
    return record;
}
}

// Missing credentials are not reported here, as a constructor has no way to return an error; start
// checks them.
VendorCloud::VendorCloud(const QString &settingsFile, const QString &fleetFile, const QString &stateDir,
                         QObject *parent)
    : QObject(parent), m_settingsFile(settingsFile), m_statePath(stateDir + "/vendor-cloud.json")
{
    // The directory must exist before loadConfiguration, which may already save the state into it.
    QDir().mkpath(stateDir);
    QSettings settings(settingsFile, QSettings::IniFormat);
    m_appId = settings.value("rest/appId").toString().trimmed();
    m_appKey = settings.value("rest/appKey").toString().trimmed();

    QFile stateFile(m_statePath);
    // Without a state file m_state stays empty, and loadConfiguration takes the missing
    // "chargePiles" as the sign of a first start.
    if (stateFile.open(QIODevice::ReadOnly))
        m_state = QJsonDocument::fromJson(stateFile.readAll()).object();
    loadConfiguration(fleetFile);
}

// Fills the table of known companies on every start, but the piles only when the state has none
// yet.
void VendorCloud::loadConfiguration(const QString &fleetFile)
{
    QFile file(fleetFile);
    QJsonObject fleet;
    // The fleet file is optional: an empty path passes silently, while a named file that cannot be
    // opened gives a warning. Either way the start goes on with an empty fleet.
    if (!fleetFile.isEmpty()) {
        if (file.open(QIODevice::ReadOnly))
            fleet = QJsonDocument::fromJson(file.readAll()).object();
        else
            qWarning("vendor cloud: cannot read the fleet file %s", qPrintable(fleetFile));
    }
    // The fleet's companies are known, and so are those the cloud lists.
    if (!fleet.value("company").toString().isEmpty())
        m_companyReplyDelayMs.insert(fleet.value("company").toString(), 0);
    for (const QJsonValue &robot : fleet.value("robots").toArray())
        if (!robot["company"].toString().isEmpty())
            m_companyReplyDelayMs.insert(robot["company"].toString(), 0);
    const QJsonObject cloud = fleet.value("vendorCloud").toObject();
    // An entry is a plain name or an object with "name" and "replyDelayMs". These come last
    // because insert replaces an earlier value: a company "A" entered above with delay 0 and
    // listed here with 3000 ends up with 3000.
    for (const QJsonValue &company : cloud.value("companies").toArray()) {
        if (company.isString())
            m_companyReplyDelayMs.insert(company.toString(), 0);
        else
            m_companyReplyDelayMs.insert(company["name"].toString(), company["replyDelayMs"].toInt());
    }
    // The first start takes the piles of the configuration; later starts keep
    // what the consoles made of them.
    if (!m_state.contains("chargePiles")) {
        QJsonArray piles;
        int nextId = 1;
        for (const QJsonValue &value : cloud.value("chargePiles").toArray()) {
            QJsonObject pile = value.toObject();
            // Ids are given in file order and replace any id in the configuration. Three piles get
            // 1, 2 and 3, and nextPileId is saved as 4 for the next upload.
            pile.insert("id", nextId++);
            if (!pile.contains("status"))
                pile.insert("status", 0);
            if (!pile.contains("deviceId"))
                pile.insert("deviceId", QString());
            pile.insert("gmtModified", QDateTime::currentMSecsSinceEpoch());
            piles.append(pile);
        }
        m_state.insert("chargePiles", piles);
        m_state.insert("nextPileId", nextId);
        saveState();
    }
}

// Checks everything the server needs before creating it, and stops at the first problem with its
// reason in *error, which must therefore not be null.
bool VendorCloud::start(quint16 port, QString *error)
{
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QString certificatePath = settings.value("labcloud/certificate").toString();
    const QString keyPath = settings.value("labcloud/privateKey").toString();
    if (m_appId.isEmpty() || m_appKey.isEmpty()) {
        *error = QStringLiteral("[rest] appId and appKey are needed in %1").arg(m_settingsFile);
        return false;
    }
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("[labcloud] certificate and privateKey must name readable files (%1, %2)")
                     .arg(certificatePath, keyPath);
        return false;
    }
    // Both files must be in PEM form and the key must be an RSA key; otherwise the objects come
    // out null and the start is refused below.
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull()) {
        *error = QStringLiteral("the certificate or key of [labcloud] cannot be read");
        return false;
    }
    // The server is a child of this object, and its handler calls back into handle through the
    // captured pointer.
    m_server = new LabHttpsServer(certificate, key, [this](const LabHttpRequest &r) { return handle(r); }, this);
    // Listens on loopback only. With port 0 the system picks a free port, which port() then
    // reports.
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 VendorCloud::port() const { return m_server ? m_server->serverPort() : 0; }

// Returns an empty string when the request is properly signed, otherwise the reason, which handle
// sends with a 401. The checks run in order and the first failure decides.
QString VendorCloud::signatureProblem(const LabHttpRequest &request) const
{
    if (request.headers.value("x-orv-appid") != m_appId.toLatin1())
        return QStringLiteral("unknown app id");
    const QString device = QString::fromLatin1(request.headers.value("x-orv-deviceid"));
    if (device.isEmpty())
        return QStringLiteral("no device id");
    // Four parts split by single spaces: digest, seconds since the epoch, a nonce of exactly ten
    // characters and the literal "v2". The digest must be in lower case, since toHex below writes
    // it so and the comparison is exact.
    static const QRegularExpression form(QStringLiteral("^([0-9a-f]{32}) ([0-9]+) ([0-9A-Za-z]{10}) v2$"));
    const QRegularExpressionMatch sign = form.match(QString::fromLatin1(request.headers.value("x-orv-sign")));
    if (!sign.hasMatch())
        return QStringLiteral("malformed signature");
    const QString seconds = sign.captured(2);
    const QString nonce = sign.captured(3);
    // The parts are joined without separators in exactly this order. For seconds 1700000000, nonce
    // abcdefghij and device d1 the hashed text is 1700000000, the app key, then abcdefghijd1.
    const QByteArray expected =
        QCryptographicHash::hash((seconds + m_appKey + nonce + device).toLatin1(), QCryptographicHash::Md5).toHex();
    if (sign.captured(1).toLatin1() != expected)
        return QStringLiteral("wrong digest");
    // The absolute value allows a client clock that runs ahead as well as one behind: 300 seconds
    // either way pass, 301 do not. Digits too large for a qint64 convert to 0 and so are refused
    // as far too old.
    const qint64 age = QDateTime::currentSecsSinceEpoch() - seconds.toLongLong();
    if (qAbs(age) > kSignatureWindowSeconds)
        return QStringLiteral("time stamp outside five minutes");
    return QString();
}

// The signature is judged before the path, so a badly signed request for an unknown path gets 401,
// not 404. To add a call, add a branch here; the signature check then covers it as well.
LabHttpResponse VendorCloud::handle(const LabHttpRequest &request)
{
    const QString path = request.target.path();
    LabHttpResponse response;
    const QString problem = signatureProblem(request);
    if (!problem.isEmpty()) {
        response = failure(401, problem);
    } else if (request.method == "PUT" && path == kServiceRoot + "/robot") {
        response = verifyCompany(request.body);
    } else if (request.method == "PUT" && path == kServiceRoot + "/cs/charge-stubs/status") {
        response = setChargeStatus(request.target);
    } else if (request.method == "POST" && path == kServiceRoot + "/cs/charge-stubs/saveStubs") {
        response = saveChargePiles(request.body);
    } else if (request.method == "GET" && path.startsWith(kServiceRoot + "/cs/charge-stubs/")) {
        // What follows the prefix is the map digest: "/tolvo-rest/cs/charge-stubs/ab12" asks for
        // the piles of "ab12". The method keeps this apart from the PUT and POST calls under the
        // same prefix.
        response = chargePiles(path.mid(kServiceRoot.size() + int(qstrlen("/cs/charge-stubs/"))));
    } else if (request.method == "GET" && path == "/v2/file-service-rest/file/up-signature") {
        response = storageCredentials(request.target);
    } else {
        response = failure(404, QStringLiteral("no such call"));
    }
    qInfo("vendor cloud: %s %s -> %d%s", request.method.constData(), qPrintable(path), response.status,
          problem.isEmpty() ? "" : qPrintable(" (" + problem + ")"));
    return response;
}

// Looks the company up by exact, case-sensitive name and records the attempt with its outcome,
// refused ones included, so a test can read from the state file what a console sent.
LabHttpResponse VendorCloud::verifyCompany(const QByteArray &body)
{
    const QJsonObject call = QJsonDocument::fromJson(body).object();
    const QString company = call.value("enterpriseNum").toString();
    const bool known = m_companyReplyDelayMs.contains(company);
    QJsonArray calls = m_state.value("verifications").toArray();
    calls.append(QJsonObject{ { "enterpriseNum", company }, { "serialNum", call.value("serialNum").toString() },
                              { "accepted", known }, { "time", QDateTime::currentMSecsSinceEpoch() } });
    m_state.insert("verifications", calls);
    saveState();
    LabHttpResponse response = known ? envelope(true)
                                     : envelope(false, QJsonValue(), QStringLiteral("ENTERPRISE_NOT_FOUND"),
                                                QStringLiteral("unknown company"));
    // The map yields 0 for a company it does not hold, so only known companies can answer late.
    response.delayMs = m_companyReplyDelayMs.value(company);
    return response;
}

// A digest that no pile carries is not an error: the answer is a success with an empty list.
LabHttpResponse VendorCloud::chargePiles(const QString &md5) const
{
    QJsonArray list;
    for (const QJsonValue &pile : m_state.value("chargePiles").toArray())
        if (pile["md5"].toString() == md5)
            list.append(pileRecord(pile.toObject()));
    return envelope(true, list);
}

LabHttpResponse VendorCloud::setChargeStatus(const QUrl &target)
{
    const QUrlQuery query(target);
    bool idOk = false;
    bool statusOk = false;
    // A missing parameter reads as empty text, which toInt rejects, so absent and non-numeric
    // values are both refused here, before anything is recorded.
    const int id = query.queryItemValue("id").toInt(&idOk);
    const int status = query.queryItemValue("status").toInt(&statusOk);
    if (!idOk || !statusOk)
        return envelope(false, QJsonValue(), QStringLiteral("BAD_PARAMETER"), QStringLiteral("id and status are numbers"));

    QJsonArray calls = m_state.value("statusCalls").toArray();
    // The call is recorded before the pile is looked up. That is why the path for an unknown id
    // saves the state too.
    calls.append(QJsonObject{ { "id", id }, { "status", status }, { "time", QDateTime::currentMSecsSinceEpoch() } });
    m_state.insert("statusCalls", calls);
    QJsonArray piles = m_state.value("chargePiles").toArray();
    for (int i = 0; i < piles.size(); ++i) {
        QJsonObject pile = piles.at(i).toObject();
        if (pile.value("id").toInt() != id)
            continue;
        pile.insert("status", status);
        // Status 0, which new piles also start with, frees the pile, so it must not keep naming a
        // device.
        if (status == 0)
            pile.insert("deviceId", QString());
        pile.insert("gmtModified", QDateTime::currentMSecsSinceEpoch());
        // The array and the object are copies of what m_state holds. The changed pile must go back
        // into the array and the array into m_state, or the change would be lost.
        piles.replace(i, pile);
        m_state.insert("chargePiles", piles);
        saveState();
        return envelope(true, pileRecord(pile));
    }
    saveState();
    return envelope(false, QJsonValue(), QStringLiteral("STUB_NOT_FOUND"), QStringLiteral("no such charging pile"));
}

// Swaps all piles of one map for the uploaded ones and leaves those of other maps untouched.
LabHttpResponse VendorCloud::saveChargePiles(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonObject call = QJsonDocument::fromJson(body, &parseError).object();
    const QString md5 = call.value("md5").toString();
    // Valid JSON that is not an object gives an empty call and fails on the missing md5. Missing
    // "stubs" are accepted and read as an empty list, which removes the map's piles and adds none.
    if (parseError.error != QJsonParseError::NoError || md5.isEmpty())
        return envelope(false, QJsonValue(), QStringLiteral("BAD_PARAMETER"), QStringLiteral("md5 and stubs expected"));

    // The upload replaces the map's piles.
    QJsonArray piles;
    for (const QJsonValue &pile : m_state.value("chargePiles").toArray())
        if (pile["md5"].toString() != md5)
            piles.append(pile);
    // Replaced piles do not give their ids back. With piles 1 to 3 on this map and nextPileId 4,
    // an upload of two stubs stores ids 4 and 5 and leaves nextPileId at 6.
    int nextId = m_state.value("nextPileId").toInt(1);
    const QJsonArray stubs = call.value("stubs").toArray();
    for (const QJsonValue &stub : stubs) {
        // Status and device start afresh even for a stub that was there before. A member the stub
        // lacks is left out of the pile.
        piles.append(QJsonObject{ { "id", nextId++ }, { "md5", md5 }, { "name", stub["name"] }, { "x", stub["x"] },
                                  { "y", stub["y"] }, { "orientate", stub["orientate"] }, { "status", 0 },
                                  { "deviceId", QString() }, { "gmtModified", QDateTime::currentMSecsSinceEpoch() } });
    }
    m_state.insert("chargePiles", piles);
    m_state.insert("nextPileId", nextId);
    QJsonArray calls = m_state.value("uploadCalls").toArray();
    calls.append(QJsonObject{ { "md5", md5 }, { "stubs", stubs }, { "time", QDateTime::currentMSecsSinceEpoch() } });
    m_state.insert("uploadCalls", calls);
    saveState();
    return envelope(true);
}

// Temporary keys are derived from the lab's storage secret, so the lab's
// object store can check them without the state ever holding one.
LabHttpResponse VendorCloud::storageCredentials(const QUrl &target)
{
    // The settings are read on each call, so a changed bucket or secret applies without a restart.
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    const QByteArray secret = settings.value("labcloud/storageSecret").toString().toUtf8();
    const QString bucket = settings.value("labcloud/storageBucket").toString();
    const QString endpoint = settings.value("labcloud/storageEndpoint").toString();
    if (secret.isEmpty() || bucket.isEmpty() || endpoint.isEmpty())
        return failure(500, QStringLiteral("[labcloud] storageSecret, storageBucket and storageEndpoint are needed"));

    const QUrlQuery query(target);
    // Held between one minute and twelve hours: a missing or unreadable validTime counts as 0 and
    // becomes 60, 3600 stays, and 100000 becomes 43200.
    const int validSeconds = qBound(60, query.queryItemValue("validTime").toInt(), 12 * 3600);
    const QString expiration = QDateTime::currentDateTimeUtc().addSecs(validSeconds).toString("yyyy-MM-ddTHH:mm:ssZ");
    const QString keyId = "STS." + randomText(16);
    // An HMAC-SHA256 over purpose, key id and expiration, one per line. The purpose makes the
    // secret and the token differ, and a changed expiration no longer fits either. Whoever checks
    // them must use the expiration text exactly as sent.
    const auto derive = [&](const QString &purpose) {
        return QString::fromLatin1(QMessageAuthenticationCode::hash((purpose + '\n' + keyId + '\n' + expiration).toUtf8(),
                                                                    secret, QCryptographicHash::Sha256)
                                       .toBase64());
    };
    QJsonArray issued = m_state.value("credentials").toArray();
    // Id and expiration are, besides the storage secret and the purpose, all that derive needs.
    issued.append(QJsonObject{ { "accessKeyId", keyId }, { "expiration", expiration } });
    m_state.insert("credentials", issued);
    saveState();
    // This answer is a bare object, without the success and errCode members of the other calls.
    return { 200, json({ { "accessKeyId", keyId }, { "accessKeySecret", derive("secret") },
                         { "securityToken", derive("token") }, { "bucketName", bucket }, { "endPoint", endpoint },
                         { "expiration", expiration } }) };
}

// QSaveFile writes to a temporary file and replaces the old one on commit, so an interrupted write
// leaves the earlier state intact.
void VendorCloud::saveState() const
{
    QSaveFile file(m_statePath);
    if (!file.open(QIODevice::WriteOnly)) {
        // Only a warning: the state in memory stays changed and the call is still answered.
        qWarning("vendor cloud: cannot write %s", qPrintable(m_statePath));
        return;
    }
    file.write(QJsonDocument(m_state).toJson());
    file.commit();
}
