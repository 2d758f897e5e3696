// The REST client, its facade and the download worker against the fleet lab's
// vendor cloud (HTTPS on loopback, checking every signature) and small local
// servers for the odd cases.
#include "LabCloudFixture.h"
#include "LocalHttpServer.h"

#include "app/QTolvoCtrlApp.h"
#include "app/TolvoPathAdm.h"
#include "cloud/HttpDownloadThread.h"
#include "cloud/TolvoHttpAdm.h"
#include "cloud/TolvoHttpAdm_Aliyun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>

// Set by main() before the tests run. The lab process itself starts later, in initTestCase().
static LabCloudFixture *g_lab;

// Every message the program writes, as the log files would receive it.
static QMutex g_messagesMutex;
// Grows over the whole run, because the last test searches all of it for secrets.
static QString g_messages;
// The handler that was active before recordMessage, to which each message is passed on so that Qt
// Test still prints and checks it.
static QtMessageHandler g_testHandler = nullptr;
static void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // Messages can come from other threads than the main one. The lock covers the append only
        // and is released before the next handler runs.
        QMutexLocker lock(&g_messagesMutex);
        g_messages += message + '\n';
    }
    g_testHandler(type, context, message);
}

namespace {
// Everything the client and its facade report, in arrival order on the main thread.
class Recorder : public QObject
{
public:
    // One shape for all signals: the fields a signal does not carry keep their defaults, and a
    // network status is stored as the text "true" or "false". The constructor fills it with brace
    // lists, so the field order matters.
    struct Event
    {
        QString signal;
        QString id;
        QString text;
        int progress = 0;
    };

    Recorder()
    {
        // With this object as the context, a signal from another thread is queued to the thread
        // the recorder lives in, so the list needs no lock. The connections end with the recorder.
        // It sees only what is delivered after its construction, so a test creates it before
        // sending a request.
        TolvoHttpAdm_Aliyun *facade = TolvoHttpAdm_Aliyun::getInstance();
        connect(facade, &TolvoHttpAdm_Aliyun::onReceivedHttpMessage, this,
                [this](QString id, QString message) { events.append({ "message", id, message }); });
        connect(facade, &TolvoHttpAdm_Aliyun::onDownloadProgress, this,
                [this](QString id, int progress) { events.append({ "progress", id, QString(), progress }); });
        connect(facade, &TolvoHttpAdm_Aliyun::networkError, this,
                [this](QString text) { events.append({ "error", QString(), text }); });
        connect(facade, &TolvoHttpAdm_Aliyun::networkStatus, this,
                [this](bool up) { events.append({ "status", QString(), up ? "true" : "false" }); });
        // This one comes from the client, not the facade, and carries the request id that
        // networkError lacks. One failed request therefore normally leaves two entries, "error"
        // and "errorAt".
        connect(TolvoHttpAdm::getInstance(), &TolvoHttpAdm::networkErrorAt, this,
                [this](QString id, QString text) { events.append({ "errorAt", id, text }); });
    }

    // An empty id matches every event of that signal. The result is the position of the first
    // match, or -1.
    int indexOf(const QString &signal, const QString &id = QString()) const
    {
        for (int i = 0; i < events.size(); ++i)
            if (events.at(i).signal == signal && (id.isEmpty() || events.at(i).id == id))
                return i;
        return -1;
    }
    // qWaitFor() runs the event loop, without which queued signals would never arrive. It returns
    // at once if the event is already in the list.
    bool waitFor(const QString &signal, const QString &id = QString(), int timeout = 10000)
    {
        return QTest::qWaitFor([&] { return indexOf(signal, id) >= 0; }, timeout);
    }
    // Gives an empty Event when nothing matches, so an empty text alone does not prove that the
    // event came.
    Event first(const QString &signal, const QString &id = QString()) const
    {
        const int i = indexOf(signal, id);
        return i >= 0 ? events.at(i) : Event();
    }
    QList<int> progressOf(const QString &id) const
    {
        QList<int> values;
        for (const Event &e : events)
            if (e.signal == "progress" && e.id == id)
                values << e.progress;
        return values;
    }
    // Looks for the exact value anywhere in the reports of this id, not only in the latest one.
    bool waitForProgress(const QString &id, int value, int timeout = 10000)
    {
        return QTest::qWaitFor([&] { return progressOf(id).contains(value); }, timeout);
    }

    // Entries are only appended, so a position found by indexOf() stays valid while more events
    // arrive.
    QList<Event> events;
};

// What the target file held at the moment the client reported 100, seen on
// the client's own thread.
class CompletionWatch : public QObject
{
public:
    // The id of a report is ignored, so this fits only a test that has a single download running.
    explicit CompletionWatch(const QString &path)
    {
        // The direct connection at the end makes the lambda run inside the client's emit, before
        // the client can go on. A queued call would read the file later and could miss that it was
        // incomplete when 100 was reported.
        connect(TolvoHttpAdm::getInstance(), &TolvoHttpAdm::onDownloadProgress, this,
                [this, path](QString, int progress) {
                    if (progress != 100)
                        return;
                    QFile file(path);
                    // The list is filled on the client's thread and read on the main thread, hence
                    // the mutex.
                    QMutexLocker lock(&m_mutex);
                    // The marker text keeps a missing file apart from an empty one, which the
                    // "empty file" row expects.
                    m_contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)"));
                },
                Qt::DirectConnection);
    }
    QList<QByteArray> contentsAt100()
    {
        QMutexLocker lock(&m_mutex);
        return m_contents;
    }

private:
    QMutex m_mutex;
    QList<QByteArray> m_contents;
};

QJsonObject parse(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
// Gives 32 hex digits without braces or dashes.
QString newId() { return QUuid::createUuid().toString(QUuid::Id128); }
QString tempDir() { return TolvoPathAdm::storageRoot() + "/TempData"; }

QByteArray md5Hex(const QString &text)
{
    return QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex();
}
}

class TstRestClient : public QObject
{
    Q_OBJECT
    TolvoHttpAdm *http() { return TolvoHttpAdm::getInstance(); }
    TolvoHttpAdm_Aliyun *facade() { return TolvoHttpAdm_Aliyun::getInstance(); }
    // Filled by storageCredentials() and needed by secretsStayOutOfTheLog(), which must therefore
    // run after it. Qt Test runs the slots in the order of their declaration.
    QString m_issuedSecret;

    // A reply of the given request, after which nothing more for it can be pending.
    QString call(const QByteArray &verb, const QString &url, const QString &body, Recorder &recorder,
                 const QString &id = newId())
    {
        // GET passes its message to the facade as well, although signatureHeaders() checks that
        // the server then receives no body.
        if (verb == "GET")
            facade()->getHttpMessage(id, url, body);
        else if (verb == "POST")
            facade()->postHttpMessage(id, url, body);
        else
            facade()->putHttpMessage(id, url, body);
        // Either outcome ends the wait, so the caller has to check which one it was. An empty
        // result means that neither came within ten seconds.
        const bool answered = QTest::qWaitFor(
            [&] { return recorder.indexOf("message", id) >= 0 || recorder.indexOf("errorAt", id) >= 0; }, 10000);
        return answered ? id : QString();
    }

    // Sends a request that must succeed and waits for it: everything the
    // client emitted before it has then arrived.
    void drain(Recorder &recorder)
    {
        LocalHttpServer server;
        server.answer("/sentinel", { 200, "{}" });
        const QString id = call("GET", server.url("/sentinel").toString(), QString(), recorder);
        // A failed check returns from this helper only; the calling test is marked as failed but
        // runs on.
        QVERIFY(recorder.indexOf("message", id) >= 0);
    }

private slots:
    void initTestCase()
    {
        // Qt Test has installed its own handler by now, so that is the one returned here and kept
        // for forwarding.
        g_testHandler = qInstallMessageHandler(recordMessage);
        // The seed for the later tests: acme_1 is the known company, and the pile's md5 is the map
        // that chargePileCalls() asks for first. Its status is 1 with a device id, so that test
        // can watch both being reset.
        const QJsonObject vendorCloud{
            { "companies", QJsonArray{ "acme_1", "tolvo-th" } },
            { "chargePiles", QJsonArray{ QJsonObject{ { "md5", "0123456789abcdef0123456789abcdef" },
                                                      { "name", "dock A" }, { "x", "120" }, { "y", "340" },
                                                      { "orientate", "1.57" }, { "status", 1 },
                                                      { "deviceId", "TolvoA01B00aa11bb22cc" } } } },
        };
        QString error;
        // If this fails, Qt Test runs none of the test functions, so they may all rely on a
        // running lab.
        QVERIFY2(g_lab->start(vendorCloud, &error), qPrintable(error));
    }

    void signatureHeaders_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<bool>("requestHeaders");
        QTest::newRow("GET") << QByteArray("GET") << true;
        QTest::newRow("POST") << QByteArray("POST") << true;
        // PUT is expected to go out without the requestid and timestamp headers, unlike the other
        // two verbs.
        QTest::newRow("PUT") << QByteArray("PUT") << false;
    }
    void signatureHeaders()
    {
        QFETCH(QByteArray, verb);
        QFETCH(bool, requestHeaders);
        LocalHttpServer server;
        server.answer("/sig", { 200, R"({"success":true})" });
        Recorder recorder;
        // The two Chinese characters make the body check below fail if the text is sent in
        // anything but UTF-8.
        const QString message = QString::fromUtf8("{\"enterpriseNum\": \"公司\"}");
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id = call(verb, server.url("/sig").toString(), message, recorder);
        QVERIFY(!id.isEmpty());
        QCOMPARE(recorder.first("message", id).text, QString(R"({"success":true})"));
        QCOMPARE(server.seen.size(), 1);
        const LocalHttpServer::Seen &seen = server.seen.first();

        QCOMPARE(seen.method, verb);
        QCOMPARE(QString(seen.headers.value("x-orv-appid")), g_lab->setting("rest", "appId"));
        const QString device = QString::fromLatin1(seen.headers.value("x-orv-deviceid"));
        QCOMPARE(device, TolvoHttpAdm::machineIdentifier());
        QVERIFY2(QRegularExpression("^([0-9A-F]+|unknown device)$").match(device).hasMatch(), qPrintable(device));

        // Four parts separated by blanks: a digest of 32 hex digits, the time in seconds, a nonce
        // of ten letters or digits, and the literal v2. labRefusesBadSignatures() shows how the
        // digest is built.
        const QRegularExpressionMatch sign = QRegularExpression("^([0-9a-f]{32}) ([0-9]+) ([0-9A-Za-z]{10}) v2$")
                                                 .match(QString::fromLatin1(seen.headers.value("x-orv-sign")));
        QVERIFY2(sign.hasMatch(), seen.headers.value("x-orv-sign").constData());
        // The header counts seconds and the local clock reading is in milliseconds, so
        // 1700000000123 is compared as 1700000000, with five seconds of tolerance.
        QVERIFY(qAbs(sign.captured(2).toLongLong() - before / 1000) <= 5);
        QCOMPARE(seen.headers.value("content-type"), QByteArray("application/json;charset=UTF-8"));

        // The server stores header names in lower case, so the lookup has to use lower case too.
        QCOMPARE(seen.headers.contains("requestid"), requestHeaders);
        QCOMPARE(seen.headers.contains("timestamp"), requestHeaders);
        if (requestHeaders) {
            QCOMPARE(QString(seen.headers.value("requestid")), id);
            QVERIFY(qAbs(seen.headers.value("timestamp").toLongLong() - before) < 5000); // milliseconds here
        }
        QCOMPARE(seen.body, verb == "GET" ? QByteArray() : message.toUtf8());
    }

    void noncesDiffer()
    {
        LocalHttpServer server;
        server.answer("/sig", { 200, "{}" });
        Recorder recorder;
        call("GET", server.url("/sig").toString(), QString(), recorder);
        call("GET", server.url("/sig").toString(), QString(), recorder);
        QCOMPARE(server.seen.size(), 2);
        // The nonce is the third part of the signature header, index 2 after splitting at the
        // blanks. The time part may well be equal for two calls in the same second, so only the
        // nonce is compared.
        QVERIFY(server.seen.at(0).headers.value("x-orv-sign").split(' ').value(2)
                != server.seen.at(1).headers.value("x-orv-sign").split(' ').value(2));
    }

    void companyVerification_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("known");
        QTest::newRow("known") << "acme_1" << true;
        QTest::newRow("unknown") << "nobody_42" << false;
    }
    void companyVerification()
    {
        QFETCH(QString, company);
        QFETCH(bool, known);
        Recorder recorder;
        // Both places take %1, so a single arg() fills in the company twice.
        const QString body = QString(R"({"enterpriseNum": "%1", "serialNum": "%1"})").arg(company);
        const QString id = call("PUT", g_lab->serviceUrl() + "/robot", body, recorder);
        QVERIFY(recorder.indexOf("message", id) >= 0); // the lab accepted the signature
        const QJsonObject reply = parse(recorder.first("message", id).text);
        QCOMPARE(reply.value("success").toBool(), known);
        // The lab records unknown companies as well, so the last entry belongs to this call in
        // both rows.
        const QJsonArray verifications = g_lab->labState().value("verifications").toArray();
        QCOMPARE(verifications.last()["enterpriseNum"].toString(), company);
    }

    // The steps build on each other: read the seeded pile, free it by its id, upload two piles for
    // a second map, read them back, and finally compare with what the lab recorded.
    void chargePileCalls()
    {
        const QString root = g_lab->serviceUrl() + "/cs/charge-stubs/";
        const QString mapA = "0123456789abcdef0123456789abcdef";
        const QString mapB = "fedcba9876543210fedcba9876543210";
        Recorder recorder;

        QString id = call("GET", root + mapA, mapA, recorder);
        QJsonArray piles = parse(recorder.first("message", id).text).value("data").toArray();
        QCOMPARE(piles.size(), 1);
        QCOMPARE(piles.at(0)["name"].toString(), QString("dock A"));
        QCOMPARE(piles.at(0)["status"].toInt(), 1);
        // The seed holds no id, so the one the lab reports has to be used for the status call.
        const int pileId = piles.at(0)["id"].toInt();

        // Map and pile are not in a body here; the query carries the id and the new status.
        id = call("PUT", root + QString("status?id=%1&status=0").arg(pileId), QString(), recorder);
        const QJsonObject unlocked = parse(recorder.first("message", id).text);
        QVERIFY(unlocked.value("success").toBool());
        QCOMPARE(unlocked.value("data")["status"].toInt(), 0);
        // Setting the status to 0 also clears the device id that the seed had given this pile.
        QCOMPARE(unlocked.value("data")["deviceId"].toString(), QString());

        // One arg() replaces all three %1, so the upload and each of its piles name the same map.
        const QString upload = QString(R"({"md5": "%1", "stubs": [)"
                                       R"({"md5": "%1", "name": "east", "orientate": "0", "x": "10", "y": "20"},)"
                                       R"({"md5": "%1", "name": "west", "orientate": "3.14", "x": "30", "y": "40"}]})")
                                   .arg(mapB);
        id = call("POST", root + "saveStubs", upload, recorder);
        QVERIFY(parse(recorder.first("message", id).text).value("success").toBool());

        id = call("GET", root + mapB, mapB, recorder);
        piles = parse(recorder.first("message", id).text).value("data").toArray();
        QCOMPARE(piles.size(), 2);
        QCOMPARE(piles.at(1)["name"].toString(), QString("west"));
        QCOMPARE(piles.at(1)["x"].toString(), QString("30"));

        // Read only after all the calls, so that the last status and upload entries are the ones
        // made above.
        const QJsonObject state = g_lab->labState();
        QCOMPARE(state.value("statusCalls").toArray().last()["id"].toInt(), pileId);
        QCOMPARE(state.value("statusCalls").toArray().last()["status"].toInt(), 0);
        QCOMPARE(state.value("uploadCalls").toArray().last()["md5"].toString(), mapB);
        QCOMPARE(state.value("uploadCalls").toArray().last()["stubs"].toArray().size(), 2);
    }

    void storageCredentials()
    {
        Recorder recorder;
        // validTime asks for 3600 seconds, the number the expiry check below measures against.
        const QString url = g_lab->setting("rest", "fileServiceUrl")
            + "/v2/file-service-rest/file/up-signature?pName=tolvo&validTime=3600&cloudType=2&storageType=2";
        // This id is a fixed constant and not a fresh one. The recorder is new, so a reply to an
        // earlier request with the same id cannot be taken for this one.
        const QString id = call("GET", url, QString(), recorder, TolvoHttpAdm::kStorageCredentialRequestId);
        QVERIFY(recorder.indexOf("message", id) >= 0);
        const QJsonObject reply = parse(recorder.first("message", id).text);
        for (const char *member : { "accessKeyId", "accessKeySecret", "securityToken", "bucketName", "endPoint" })
            QVERIFY2(!reply.value(member).toString().isEmpty(), member);
        QVERIFY(!reply.contains("success")); // a flat object, no envelope
        QCOMPARE(reply.value("bucketName").toString(), g_lab->setting("labcloud", "storageBucket"));
        // Read as the storage client reads it.
        QDateTime expiry = QDateTime::fromString(reply.value("expiration").toString(), "yyyy-MM-ddTh:mm:ssZ");
        // setTimeSpec() keeps the digits and only declares them to be UTC. Without it the time
        // would count as local, and the distance to now would be off by the zone's offset.
        expiry.setTimeSpec(Qt::UTC);
        QVERIFY2(expiry.isValid(), qPrintable(reply.value("expiration").toString()));
        // The remaining time may differ from an hour by up to a minute, which leaves room for the
        // call itself and for rounding.
        QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(expiry) - 3600) <= 60);
        m_issuedSecret = reply.value("accessKeySecret").toString();
        // The lab must not write the secret it issued into its state file. The value is kept for
        // the log check at the end.
        QVERIFY(!QJsonDocument(g_lab->labState()).toJson().contains(m_issuedSecret.toUtf8()));
    }

    void labRefusesBadSignatures_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("status");
        // Qt Test calls a data function only after initTestCase(), so the settings file already
        // exists here.
        const QString appId = g_lab->setting("rest", "appId");
        const QString appKey = g_lab->setting("rest", "appKey");
        QTest::newRow("good") << appId << appKey << qint64(0) << "A1B2C3D4E5F6" << 200;
        // Together with the six-minute row this places the age limit between 240 and 360 seconds.
        QTest::newRow("four minutes old") << appId << appKey << qint64(240) << "A1B2C3D4E5F6" << 200;
        QTest::newRow("wrong app id") << "123456789" << appKey << qint64(0) << "A1B2C3D4E5F6" << 401;
        QTest::newRow("wrong key") << appId << QString(32, 'a') << qint64(0) << "A1B2C3D4E5F6" << 401;
        QTest::newRow("six minutes old") << appId << appKey << qint64(360) << "A1B2C3D4E5F6" << 401;
        // The age is subtracted from the current time, so -360 gives a time stamp six minutes in
        // the future.
        QTest::newRow("six minutes ahead") << appId << appKey << qint64(-360) << "A1B2C3D4E5F6" << 401;
        QTest::newRow("no device") << appId << appKey << qint64(0) << "" << 401;
    }
    void labRefusesBadSignatures()
    {
        QFETCH(QString, appId);
        QFETCH(QString, appKey);
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, device);
        QFETCH(int, status);
        // Signed here by hand, so the lab's check is tested on its own.
        const QString seconds = QString::number(QDateTime::currentSecsSinceEpoch() - ageSeconds);
        const QString nonce = "Ab3De6Gh9J";
        // The digest covers seconds, key, nonce and device in this order with nothing between
        // them. If the lab's or the client's order changes, this line has to follow, or the "good"
        // row gets a 401.
        const QString digest = md5Hex(seconds + appKey + nonce + device);
        QNetworkRequest request(QUrl(g_lab->serviceUrl() + "/cs/charge-stubs/0123456789abcdef0123456789abcdef"));
        // The lab's CA is added to the system's list for this request only; the default
        // configuration stays as it is.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates()
                              + QSslCertificate::fromPath(g_lab->setting("rest", "caCertificates")));
        request.setSslConfiguration(tls);
        request.setRawHeader("X-ORV-AppId", appId.toLatin1());
        request.setRawHeader("X-ORV-Sign", QString("%1 %2 %3 v2").arg(digest, seconds, nonce).toLatin1());
        // For "no device" the digest is also taken over an empty device, so it still matches the
        // headers. The refusal then comes from the missing device and not from a wrong digest.
        if (!device.isEmpty())
            request.setRawHeader("X-ORV-DeviceId", device.toLatin1());
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(request);
        // Created before the event loop runs again, so the spy cannot miss the end of the request.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        // A refusal carries a JSON body too, with success set to false.
        QCOMPARE(body.value("success").toBool(), status == 200);
        reply->deleteLater();
    }

    void failedRequestsGiveOnlyErrors_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("wrongSettingKey");
        QTest::addColumn<QString>("errorContains");
        QTest::newRow("404 from the lab") << g_lab->serviceUrl() + "/no/such/call" << "" << "Not Found";
        // The 401 rows leave the expected text empty, which every error text contains, so they
        // check only that an error arrives.
        QTest::newRow("401: wrong app key") << g_lab->serviceUrl() + "/robot" << "appKey" << "";
        QTest::newRow("401: wrong app id") << g_lab->serviceUrl() + "/robot" << "appId" << "";
        QTest::newRow("plain http off loopback") << "http://192.0.2.10/tolvo-rest/robot" << "" << "https";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/robot" << "" << "ftp";
    }
    void failedRequestsGiveOnlyErrors()
    {
        QFETCH(QString, url);
        QFETCH(QString, wrongSettingKey);
        QFETCH(QString, errorContains);
        // The good value is put back right after the call and before the first check, because a
        // failing check returns from the function and would leave the wrong value to all later
        // tests.
        const QString saved = wrongSettingKey.isEmpty() ? QString() : g_lab->setting("rest", wrongSettingKey);
        if (!wrongSettingKey.isEmpty())
            g_lab->setSetting("rest", wrongSettingKey, wrongSettingKey == "appId" ? "999999999" : QString(32, 'b'));
        Recorder recorder;
        const QString id = call("PUT", url, R"({"enterpriseNum": "acme_1", "serialNum": "acme_1"})", recorder);
        if (!wrongSettingKey.isEmpty())
            g_lab->setSetting("rest", wrongSettingKey, saved);
        QVERIFY(recorder.indexOf("errorAt", id) >= 0);
        const int at = recorder.indexOf("errorAt", id);
        // The next lines read the entry before this one, so it must not be the first.
        QVERIFY(at > 0);
        QCOMPARE(recorder.events.at(at - 1).signal, QString("error")); // networkError comes first
        QCOMPARE(recorder.events.at(at - 1).text, recorder.events.at(at).text);
        QVERIFY2(recorder.events.at(at).text.contains(errorContains), qPrintable(recorder.events.at(at).text));
        // A wrongly sent message could still be on its way when the error arrives. After the
        // sentinel's reply it would be in the list.
        drain(recorder);
        QCOMPARE(recorder.indexOf("message", id), -1);
    }

    void missingKeyIsReportedNotSent()
    {
        LocalHttpServer server;
        server.answer("/sig", { 200, "{}" });
        const QString saved = g_lab->setting("rest", "appKey");
        g_lab->setSetting("rest", "appKey", "");
        Recorder recorder;
        const QString id = call("GET", server.url("/sig").toString(), QString(), recorder);
        g_lab->setSetting("rest", "appKey", saved);
        QVERIFY(recorder.first("errorAt", id).text.contains("[rest] appKey"));
        // The client must notice the missing key itself: the server saw no request at all, not
        // even an unsigned one.
        QCOMPARE(server.seen.size(), 0);
    }

    void certificates_data()
    {
        QTest::addColumn<bool>("trustTheServersCa");
        QTest::newRow("unknown CA refused") << false;
        QTest::newRow("CA named in the settings") << true;
    }
    void certificates()
    {
        QFETCH(bool, trustTheServersCa);
        const QString otherCa = g_lab->dir() + "/other-ca";
        // Makes a second CA with its own server certificate, which the lab's CA did not sign.
        QCOMPARE(QProcess::execute(LabCloudFixture::sourceDir() + "/deploy/make-lab-ca", { otherCa }), 0);
        QFile certificate(otherCa + "/server.pem");
        QFile key(otherCa + "/server.key");
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        LocalHttpServer server(QSslCertificate(&certificate), QSslKey(&key, QSsl::Rsa));
        server.answer("/tls", { 200, "{}" });

        const QString saved = g_lab->setting("rest", "caCertificates");
        // The setting takes a list separated by commas. The lab's own CA stays in it, since the
        // other requests still need that one.
        if (trustTheServersCa)
            g_lab->setSetting("rest", "caCertificates", saved + "," + otherCa + "/ca.pem");
        Recorder recorder;
        const QString id = call("GET", server.url("/tls").toString(), QString(), recorder);
        g_lab->setSetting("rest", "caCertificates", saved);

        if (trustTheServersCa) {
            QVERIFY(recorder.indexOf("message", id) >= 0);
            // In the trusted row the request reaches the server once; in the other row the
            // handshake fails before any request is sent.
            QCOMPARE(server.seen.size(), 1);
        } else {
            QVERIFY(recorder.indexOf("errorAt", id) >= 0);
            QVERIFY2(recorder.first("errorAt", id).text.contains("SSL", Qt::CaseInsensitive),
                     qPrintable(recorder.first("errorAt", id).text));
            QCOMPARE(server.seen.size(), 0); // nothing was sent to it
            drain(recorder);
            QCOMPARE(recorder.indexOf("message", id), -1);
        }
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("followed");
        // A location without a host is resolved against the address of the request, so it leads
        // back to the same server.
        QTest::newRow("to loopback") << "/moved" << true;
        // Following this would leave loopback without TLS, which the client also refuses for a
        // direct request.
        QTest::newRow("to plain http elsewhere") << "http://192.0.2.10/moved" << false;
    }
    void redirects()
    {
        QFETCH(QString, location);
        QFETCH(bool, followed);
        LocalHttpServer server;
        // The brace list sets the status, an empty body, an announced length and the redirect's
        // target.
        server.answer("/old", { 302, "", true, location.toLatin1() });
        server.answer("/moved", { 200, R"({"moved":true})" });
        Recorder recorder;
        const QString id = call("GET", server.url("/old").toString(), QString(), recorder);
        // This line and the next together demand exactly one outcome: a followed redirect gives a
        // message and no error, a refused one an error and no message.
        QCOMPARE(recorder.indexOf("message", id) >= 0, followed);
        QCOMPARE(recorder.indexOf("errorAt", id) >= 0, !followed);
        if (followed)
            QCOMPARE(recorder.first("message", id).text, QString(R"({"moved":true})"));
    }

    void temporaryPaths_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("version cut") << "https://h.example/a/b.json?v=12" << "b.json";
        QTest::newRow("query cut") << "https://h.example/a/photo.png?x=1" << "photo.png";
        // The name has 22 characters, of which the last 15 remain.
        QTest::newRow("long name keeps its end") << "https://h.example/a/0123456789_abcdef.json" << "789_abcdef.json";
        // The cut comes before the removal. The last 15 of 21 characters are bbb|cccc:dd.png, and
        // without the two separators 13 are left. Removing first would give abbbbccccdd.png
        // instead.
        QTest::newRow("long name loses : and |") << "https://h.example/a/aaaa:bbbb|cccc:dd.png" << "bbbccccdd.png";
        QTest::newRow("empty") << "" << "";
    }
    void temporaryPaths()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(facade()->getTempFilePath(url), url.isEmpty() ? QString() : tempDir() + "/" + name);
    }

    void temporaryPathOfADirectoryUrlIsAUuid_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("slash") << "https://h.example/a/";
        QTest::newRow("slash and version") << "https://h.example/a/?v=3";
        // Once the version is cut off, nothing is left after the last slash, so this is the same
        // case as the plain one.
        QTest::newRow("dot dot") << "https://h.example/a/..";
    }
    void temporaryPathOfADirectoryUrlIsAUuid()
    {
        QFETCH(QString, url);
        // Nothing in the URL supplies a usable name here; taken literally, ".." would mean the
        // parent of the temporary directory.
        const QString path = facade()->getTempFilePath(url);
        // A fresh UUID, cut to its last 15 digits like every long name.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(tempDir()) + "/[0-9A-F]{15}$").match(path).hasMatch(),
                 qPrintable(path));
        // Each call makes a new name, so the path of such a download cannot be found by asking a
        // second time.
        QVERIFY(path != facade()->getTempFilePath(url));
    }

    void downloads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("servedPath");
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<int>("size");
        // The client cuts the version before it sends the request as well, so the served path
        // differs from the one asked for.
        QTest::newRow("version cut") << "/files/b.json?v=12" << QByteArray("/files/b.json") << true << 64;
        // Without a length the client knows no total, yet it must still report 100 at the end.
        QTest::newRow("no length") << "/files/nolength.json" << QByteArray("/files/nolength.json") << false << 64;
        QTest::newRow("empty file") << "/files/empty.txt" << QByteArray("/files/empty.txt") << true << 0;
        // 3 << 20 is 3145728 bytes, enough for the content to arrive in many pieces.
        QTest::newRow("three megabytes") << "/files/big.bin" << QByteArray("/files/big.bin") << true << (3 << 20);
    }
    void downloads()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, servedPath);
        QFETCH(bool, announceLength);
        QFETCH(int, size);
        QByteArray content;
        // The bytes run 3, 10, 17 and so on, and since 7 is odd all 256 values occur before the
        // pattern repeats. Lost or swapped pieces therefore show up in the comparison.
        for (int i = 0; i < size; ++i)
            content.append(char(i * 7 + 3));
        LocalHttpServer server;
        server.answer(servedPath, { 200, content, announceLength });
        const QString url = server.url(path).toString();
        const QString target = facade()->getTempFilePath(url);
        // A file left by an earlier run of this test must not pass for the new download.
        QFile::remove(target);
        CompletionWatch watch(target);
        Recorder recorder;
        const QString id = newId();
        // 1 means only that the download was taken on; its end is reported by signal.
        QCOMPARE(facade()->downloadFile(id, url), 1);
        QVERIFY(recorder.waitForProgress(id, 100, 20000));

        QCOMPARE(server.seen.first().target, servedPath);
        QVERIFY(server.seen.first().headers.contains("x-orv-sign")); // temporary-directory downloads are signed
        // The list has one entry, so 100 was reported once, and by then the whole content was in
        // the file.
        QCOMPARE(watch.contentsAt100(), QList<QByteArray>{ content }); // complete when 100 was reported
        const QList<int> progress = recorder.progressOf(id);
        QCOMPARE(progress.count(100), 1);
        // The values may repeat but never fall, and 100 comes a single time.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(progress.first() >= 0);
    }

    void twoDownloadsOfOneUrl()
    {
        const QByteArray content(100000, 'x');
        LocalHttpServer server;
        server.answer("/files/same.bin", { 200, content });
        const QString url = server.url("/files/same.bin").toString();
        Recorder recorder;
        // Both downloads have the same target path, and only the ids keep their reports apart.
        // Each must reach 100, and the file must hold one clean copy of the content at the end.
        facade()->downloadFile("first", url);
        facade()->downloadFile("second", url);
        QVERIFY(recorder.waitForProgress("first", 100));
        QVERIFY(recorder.waitForProgress("second", 100));
        QFile file(tempDir() + "/same.bin");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void downloadIntoAGivenPathIsUnsigned()
    {
        LocalHttpServer server;
        server.answer("/files/map.json", { 200, "{\"map\": 1}" });
        const QString target = g_lab->dir() + "/map.json";
        Recorder recorder;
        // The form with a path of its own sends no signature, while the form that derives a
        // temporary path does.
        QCOMPARE(facade()->downloadFile("local", target, server.url("/files/map.json").toString()), 1);
        QVERIFY(recorder.waitForProgress("local", 100));
        QVERIFY(!server.seen.first().headers.contains("x-orv-sign"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{\"map\": 1}"));
    }

    void failedDownloadLeavesNoFile()
    {
        LocalHttpServer server; // answers 404 with a body
        const QString url = server.url("/files/gone.json").toString();
        const QString target = facade()->getTempFilePath(url);
        // An old file is put in place first, so that its absence at the end shows that the failed
        // download removed it. The worker tested further down behaves differently and leaves the
        // old file.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        Recorder recorder;
        facade()->downloadFile("gone", url);
        QVERIFY(recorder.waitFor("errorAt", "gone"));
        // Progress that was still queued behind the error would have arrived after this.
        drain(recorder);
        QVERIFY(recorder.progressOf("gone").isEmpty()); // the error page was not taken for the file
        QVERIFY(!QFile::exists(target));
    }

    void facadeDownloadForms_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("outcome"); // "progress", "error" or "" (nothing at all)
        QTest::newRow("empty") << "" << -1 << "";
        // The port is not known while the table is built, so the rows leave out the host and the
        // test inserts it.
        QTest::newRow("http") << "http:/files/a.txt" << 1 << "progress";
        // The return value is -1 although the download runs to 100, so it does not tell whether
        // anything was started.
        QTest::newRow("scheme in capitals") << "HTTP:/files/a.txt" << -1 << "progress";
        QTest::newRow("storage object") << "OSS:abc/photo.png" << 1 << "error";
    }
    void facadeDownloadForms()
    {
        QFETCH(QString, url);
        QFETCH(int, result);
        QFETCH(QString, outcome);
        LocalHttpServer server;
        server.answer("/files/a.txt", { 200, "a" });
        const QString host = QString("//127.0.0.1:%1").arg(server.serverPort());
        url.replace(":/files", ":" + host + "/files");
        Recorder recorder;
        const QString id = newId();
        QCOMPARE(facade()->downloadFile(id, url), result);
        if (outcome == "progress")
            QVERIFY(recorder.waitForProgress(id, 100));
        if (outcome == "error") {
            QVERIFY(recorder.waitFor("error"));
            QCOMPARE(recorder.first("error").text, QString("ali_download_error"));
            // A failed storage download reports only through networkError, without an id, so a
            // caller cannot tell from the signal which request it was.
            QCOMPARE(recorder.indexOf("errorAt"), -1);
        }
        drain(recorder);
        if (outcome.isEmpty())
            QCOMPARE(recorder.events.size(), 1); // only the sentinel's reply
    }

    void networkCheck_data()
    {
        QTest::addColumn<QString>("probeHost");
        QTest::addColumn<QString>("status");
        QTest::newRow("resolvable") << "127.0.0.1" << "true";
        // Names under .invalid are reserved and never resolve, so this row does not depend on the
        // network.
        QTest::newRow("unresolvable") << "no-such-host.invalid" << "false";
        QTest::newRow("not configured") << "" << "false";
    }
    void networkCheck()
    {
        QFETCH(QString, probeHost);
        QFETCH(QString, status);
        const QString saved = g_lab->setting("rest", "probeHost");
        g_lab->setSetting("rest", "probeHost", probeHost);
        Recorder recorder;
        facade()->checkNetworkStatus();
        // The result is kept and checked only after the setting has been restored. The wait is
        // longer than elsewhere because a name lookup can be slow to fail.
        const bool reported = recorder.waitFor("status", QString(), 15000);
        g_lab->setSetting("rest", "probeHost", saved);
        QVERIFY(reported);
        QCOMPARE(recorder.first("status").text, status);
    }

    void workerDownloads_data()
    {
        QTest::addColumn<int>("status");
        // After a failure both signals come, the error first. "Finished" alone therefore does not
        // mean that the file was fetched.
        QTest::addColumn<bool>("errorFirst");
        QTest::addColumn<QByteArray>("fileAfter");
        QByteArray binary;
        // All 256 byte values, among them zero, carriage return and line feed, which a text mode
        // or a detour through a string would change.
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        QTest::newRow("binary file kept byte for byte") << 200 << false << binary;
        QTest::newRow("404 leaves the old file") << 404 << true << QByteArray("old");
    }
    void workerDownloads()
    {
        QFETCH(int, status);
        QFETCH(bool, errorFirst);
        QFETCH(QByteArray, fileAfter);
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        LocalHttpServer server;
        server.answer("/files/w.bin", { status, status == 200 ? binary : QByteArray("error page") });
        const QString target = g_lab->dir() + "/w.bin";
        // The target already has content in both rows: a success must replace it completely, a
        // failure must leave it alone.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();

        HttpDownloadThread worker;
        QStringList order;
        connect(&worker, &HttpDownloadThread::sigDownloadError, this, [&](QString id) { order << "error:" + id; });
        connect(&worker, &HttpDownloadThread::sigDownloadFinished, this, [&](QString id) { order << "finished:" + id; });
        // The slot is called by name through the worker's event queue, so its name and its three
        // string parameters must stay as they are, or the call fails at run time and not at
        // compile time.
        QMetaObject::invokeMethod(&worker, "onDownloadFile", Qt::QueuedConnection, Q_ARG(QString, "w1"),
                                  Q_ARG(QString, server.url("/files/w.bin").toString()), Q_ARG(QString, target));
        // The finished signal is the last one in both rows, so the order can be compared once it
        // is there.
        QVERIFY(QTest::qWaitFor([&] { return order.contains("finished:w1"); }, 10000));
        const QStringList expected = errorFirst ? QStringList{ "error:w1", "finished:w1" } : QStringList{ "finished:w1" };
        QCOMPARE(order, expected);
        QVERIFY(!server.seen.first().headers.contains("x-orv-sign"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fileAfter);
    }

    void secretsStayOutOfTheLog()
    {
        // The lock is held to the end of the function. Nothing below may write a Qt message on
        // this thread, because recordMessage() would wait for the same mutex for ever.
        QMutexLocker lock(&g_messagesMutex);
        const QString log = g_messages;
        // Guards against a hollow success: a log that recorded no requests would contain no
        // secrets either.
        QVERIFY(log.contains("TolvoHttpAdm::slotOnGetHttpMessage")); // the requests were logged
        // Fails when storageCredentials() did not run or got no secret, since the next check would
        // then have nothing to look for.
        QVERIFY(!m_issuedSecret.isEmpty());
        QVERIFY(!log.contains(m_issuedSecret));
        QVERIFY(!log.contains(g_lab->setting("rest", "appKey")));
        QVERIFY(!log.contains(g_lab->setting("labcloud", "storageSecret")));
    }
};

int main(int argc, char *argv[])
{
    // The fixture comes before the application, which thus starts with the sandbox's environment.
    // Being declared first it is also destroyed last, so the lab runs until the test object and
    // the application are gone.
    LabCloudFixture lab;
    g_lab = &lab;
    QTolvoCtrlApp app(argc, argv);
    TstRestClient test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rest_client.moc"
