// The signaling engine's own rules, without a server: addresses and user ids,
// the login token, what may be logged, the message map, the receive rule and
// the single instance.

#include "app/InstallationSettings.h"
#include "robotlink/AesEncrypt.h"
#include "robotlink/AgoraSigEngine.h"
#include "robotlink/xmpp/XmppJid.h"
#include "robotlink/xmpp/XmppSignalingSdk.h"

#include <QCoreApplication>
#include <array>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// Guards s_log, since Qt calls the message handler on whichever thread logs.
QMutex s_logMutex;
QStringList s_log;
QtMessageHandler s_previousHandler = nullptr;

// Keeps each message for the tests and passes all but debug output on. The previous handler is
// called after the lock is released, so slow output does not hold up other threads that log.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&s_logMutex);
        s_log << message;
    }
    if (type != QtDebugMsg)
        s_previousHandler(type, context, message);
}

// Hands over the messages so far and leaves an empty list. Tests call it once and drop the result,
// so that a later call returns just what they caused.
QStringList takeLog()
{
    QMutexLocker lock(&s_logMutex);
    return std::exchange(s_log, {});
}
}

class TstSignalingRules : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // An engine without a parent, owned by the test and separate from the one that getInstance()
    // returns. Nothing logs in, so no server is needed.
    std::unique_ptr<AgoraSigEngine> newEngine()
    {
        return std::make_unique<AgoraSigEngine>(std::make_unique<XmppSignalingSdk>(), nullptr);
    }

private slots:
    void initTestCase()
    {
        const QString path = m_dir.path() + "/tolvo.ini";
        QSettings ini(path, QSettings::IniFormat);
        // The key and the initialization vector have 16 characters each, as many bytes as an AES
        // block. The receive rule test enciphers and deciphers with them.
        ini.setValue("message/key", "0123456789abcdef");
        ini.setValue("message/iv", "fedcba9876543210");
        // ini is still alive when the settings are reloaded, so its values must be forced to disk
        // first.
        ini.sync();
        qputenv("TOLVO_SETTINGS", path.toLocal8Bit());
        InstallationSettings::instance().reload();
        // Installed after the settings are loaded; cleanupTestCase() puts the previous handler
        // back.
        s_previousHandler = qInstallMessageHandler(captureMessage);
    }
    void cleanupTestCase() { qInstallMessageHandler(s_previousHandler); }

    void escapesLocalParts_data()
    {
        // Each row is checked in both directions, so the two columns must be exact inverses of
        // each other.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("localPart");
        // The examples of XEP-0106, section 5.1.
        QTest::newRow("space") << "space cadet" << R"(space\20cadet)";
        QTest::newRow("quotes") << R"(call me "ishmael")" << R"(call\20me\20\22ishmael\22)";
        QTest::newRow("ampersand") << "at&t guy" << R"(at\26t\20guy)";
        QTest::newRow("apostrophe") << "d'artagnan" << R"(d\27artagnan)";
        QTest::newRow("slash") << "/.fanboy" << R"(\2f.fanboy)";
        QTest::newRow("colons") << "::foo::" << R"(\3a\3afoo\3a\3a)";
        QTest::newRow("angles") << "<foo>" << R"(\3cfoo\3e)";
        QTest::newRow("at") << "user@host" << R"(user\40host)";
        // A backslash stays as it is when the characters after it do not form an escape code:
        // "\ne" is none, so only the colon changes.
        QTest::newRow("lone backslash") << R"(c:\net)" << R"(c\3a\net)";
        QTest::newRow("double backslash") << R"(c:\\net)" << R"(c\3a\\net)";
        QTest::newRow("backslash and space") << R"(c:\cool stuff)" << R"(c\3a\cool\20stuff)";
        // Here "\5c" is itself the code for a backslash. Left alone it would be read back as one,
        // so the backslash is escaped first: "\5commas" becomes "\5c5commas".
        QTest::newRow("backslash before an escape") << R"(c:\5commas)" << R"(c\3a\5c5commas)";
        QTest::newRow("console account") << "PC_0123456789ABCDEF0123456789ABCDEF"
                                         << "PC_0123456789ABCDEF0123456789ABCDEF";
        QTest::newRow("chinese") << "机器人" << "机器人";
    }
    void escapesLocalParts()
    {
        QFETCH(QString, account);
        QFETCH(QString, localPart);
        QCOMPARE(XmppJid::escapeLocalPart(account), localPart);
        QCOMPARE(XmppJid::unescapeLocalPart(localPart), account);
    }

    void readsTheSendersAccount_data()
    {
        QTest::addColumn<QString>("jid");
        QTest::addColumn<QString>("account");
        // The local part is in lower case, so the original spelling comes from the resource, which
        // counts because it differs from the local part only in case.
        QTest::newRow("resource carries the case") << "tolvoa01b0123456789ab@tolvo.local/TolvoA01B0123456789ab"
                                                   << "TolvoA01B0123456789ab";
        QTest::newRow("escaped account") << R"(at\26t\20guy@tolvo.local/at&t guy)" << "at&t guy";
        // Without a resource the account is the unescaped local part, in whatever case the address
        // has.
        QTest::newRow("no resource") << R"(at\26t\20guy@tolvo.local)" << "at&t guy";
        // A client cannot claim another account through its resource.
        QTest::newRow("foreign resource") << "tolvoa01b0123456789ab@tolvo.local/TolvoA01B999999999999"
                                          << "tolvoa01b0123456789ab";
    }
    void readsTheSendersAccount()
    {
        QFETCH(QString, jid);
        QFETCH(QString, account);
        QCOMPARE(XmppJid::accountOf(jid), account);
    }

    void userIdIsTheCrc32OfTheAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<uint>("uid");
        // 3421780262 is 0xCBF43926, the published check value of the common CRC-32 for this input.
        // It does not fit a signed 32-bit integer, hence the uint column.
        QTest::newRow("check value") << "123456789" << 3421780262u;
        QTest::newRow("console") << "PC_0123456789ABCDEF0123456789ABCDEF" << 1939398612u;
        QTest::newRow("robot") << "TolvoA01B0123456789ab" << 2618986649u;
        // The checksum runs over the UTF-8 bytes, nine for these three characters.
        QTest::newRow("utf-8") << "机器人" << 3661285369u;
    }
    void userIdIsTheCrc32OfTheAccount()
    {
        QFETCH(QString, account);
        QFETCH(uint, uid);
        QCOMPARE(XmppJid::uidOf(account), uid);
    }

    void buildsTheLoginToken()
    {
        // The token has four parts separated by colons: "1", the App ID, 4294967295 (the largest
        // unsigned 32-bit number) and 32 upper-case hexadecimal digits. The certificate, the last
        // argument, does not appear in it.
        QCOMPARE(AgoraSigEngine::loginToken("PC_0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef",
                                            "fedcba9876543210fedcba9876543210"),
                 QString("1:0123456789abcdef0123456789abcdef:4294967295:B17F37B1872389F4833E27AD943AACFC"));
        // Without an App ID or a certificate there is no token, and the empty string tells the
        // caller so.
        QVERIFY(AgoraSigEngine::loginToken("PC_A", "", "fedcba9876543210fedcba9876543210").isEmpty());
        QVERIFY(AgoraSigEngine::loginToken("PC_A", "0123456789abcdef0123456789abcdef", "").isEmpty());
    }

    void leavesPasswordsOutOfTheLog_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("logged");
        // The password holds an escaped quote. A replacement that stopped at the first quote
        // character would leave its tail in the log. The line breaks and indentation around it
        // must survive.
        QTest::newRow("binding request")
            << "{\n    \"title\": \"request_bound_robot\",\n    \"content\": {\n        \"pwd\": \"s3cr\\\"et\",\n"
               "        \"room_no\": \"8001\"\n    }\n}\n"
            << "{\n    \"title\": \"request_bound_robot\",\n    \"content\": {\n        \"pwd\": \"***\",\n"
               "        \"room_no\": \"8001\"\n    }\n}\n";
        QTest::newRow("compact, last member") << R"({"content":{"id":"1","pwd":"abc"}})"
                                              << R"({"content":{"id":"1","pwd":"***"}})";
        // A number is replaced together with its type: 123456 becomes the string "***", so the
        // logged text stays valid JSON.
        QTest::newRow("number") << R"({"content":{"pwd":123456}})" << R"({"content":{"pwd":"***"}})";
        // Only a member called pwd counts; a longer name containing "password" and a value equal
        // to "pwd" are left alone.
        QTest::newRow("no password") << R"({"content":{"password_hint":"pwd"}})"
                                     << R"({"content":{"password_hint":"pwd"}})";
    }
    void leavesPasswordsOutOfTheLog()
    {
        QFETCH(QString, msg);
        QFETCH(QString, logged);
        QCOMPARE(AgoraSigEngine::loggable(msg), logged);
    }

    void keepsTheFirstDescriptionOfAnIdentifier()
    {
        auto engine = newEngine();
        takeLog();
        engine->mapMsg("A", "get robot status ");
        engine->mapMsg("B", "Bind the robot ");
        // A second description for a known identifier is logged and dropped, so the size stays at
        // 2 and "A" keeps its first text.
        engine->mapMsg("A", "something else");
        QCOMPARE(engine->msgMapSize(), 2);
        QCOMPARE(engine->getMsgType("A"), QString("get robot status "));
        QVERIFY(takeLog().contains("AgoraSigEngine::mapMsg, has msgID already. A"));
        // Asking for an unknown identifier must not add it: with an extra entry, removing "A"
        // would leave 2 and not 1.
        QCOMPARE(engine->getMsgType("unknown"), QString());
        engine->removeMsg("A");
        QCOMPARE(engine->msgMapSize(), 1);
        engine->clearMsgMap();
        QCOMPARE(engine->msgMapSize(), 0);
    }

    void appliesTheReceiveRule_data()
    {
        // A text is handed on unchanged if it starts with a brace and has a member spelled
        // "content"; otherwise it goes through GDPR_Decrypt(). The last three rows break one
        // condition each, and their expected value is whatever deciphering the plain text yields.
        const QString json = "{\n    \"title\": \"response_robot_status\",\n    \"content\": {\n        \"id\": \"1\"\n"
                             "    }\n}\n";
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("handedOn");
        QTest::newRow("plain") << json << json;
        QTest::newRow("enciphered") << AesEncrypt::GDPR_Encrypt(json) << json;
        QTest::newRow("space before the brace") << " " + json << AesEncrypt::GDPR_Decrypt(" " + json);
        QTest::newRow("json without content") << R"({"title":"x"})" << AesEncrypt::GDPR_Decrypt(R"({"title":"x"})");
        QTest::newRow("Content is not content") << R"({"Content":{}})" << AesEncrypt::GDPR_Decrypt(R"({"Content":{}})");
    }
    void appliesTheReceiveRule()
    {
        QFETCH(QString, received);
        QFETCH(QString, handedOn);
        auto engine = newEngine();
        QSignalSpy spy(engine.get(), &AgoraSigEngine::messageInstantReceive);
        takeLog();
        // The signal is emitted within this call, so the spy can be read at once without an event
        // loop.
        engine->onMacMessageInstantReceive("TolvoA01B0123456789ab", 2618986649u, received);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("TolvoA01B0123456789ab"));
        QCOMPARE(spy.at(0).at(1).toUInt(), 2618986649u);
        QCOMPARE(spy.at(0).at(2).toString(), handedOn);
        QVERIFY(takeLog().first().startsWith("AgoraSigEngine::onMacMessageInstantReceive sn: TolvoA01B0123456789ab"));
    }

    void isOneEngineChildOfTheApplication()
    {
        // First uses from several threads at once create one engine.
        std::array<AgoraSigEngine *, 8> instances {};
        std::vector<std::unique_ptr<QThread>> threads;
        // The loop variable refers to the array element itself, so each thread writes to its own
        // slot and no lock is needed. The threads are started in a second loop, to bring their
        // first calls close together.
        for (AgoraSigEngine *&instance : instances)
            threads.emplace_back(QThread::create([&instance] { instance = AgoraSigEngine::getInstance(); }));
        for (auto &thread : threads)
            thread->start();
        for (auto &thread : threads)
            thread->wait();
        AgoraSigEngine *engine = instances.front();
        for (AgoraSigEngine *other : instances)
            QCOMPARE(other, engine);
        QCOMPARE(engine->parent(), qApp);
        // The engine was created on one of the worker threads, which have ended by now. It must
        // belong to the application's thread to be its child and to receive queued calls.
        QCOMPARE(engine->thread(), qApp->thread());
        delete engine;
        // Deleting the engine must clear the stored instance, so that the next call makes a new
        // one and does not return a dangling pointer.
        QVERIFY(AgoraSigEngine::getInstance() != nullptr);
        delete AgoraSigEngine::getInstance();
    }
};

QTEST_GUILESS_MAIN(TstSignalingRules)
#include "tst_signaling_rules.moc"
