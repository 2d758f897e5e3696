// The translation service against the catalogues the build puts beside the
// executable. The test runs with a Chinese system locale (see CMakeLists.txt),
// so Qt's own catalogue is found.
#include "app/TolvoTranslator.h"

#include <QApplication>
#include <QLocale>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
const char *const kGreeting = "Hello, $name$. Welcome to here!";
const QString kChinese = QString::fromUtf8("您好，$name$。欢迎光临！");
const QString kTraditional = QString::fromUtf8("您好，$name$。歡迎光臨！");
const QString kThai = QString::fromUtf8("สวัสดีคุณ $name$ ยินดีต้อนรับ!");
const QString kEnglish = QString::fromLatin1(kGreeting);

// Looks the text up anew on each call, so the result shows which installed translator answers at
// that moment. When none has the text, translate() returns the source, which is kEnglish.
QString greeting() { return QCoreApplication::translate("LocalDb", kGreeting); }
}

// Switches the shared TolvoTranslator between languages and judges the catalogue in force by
// translating one greeting. The instance and its installed translators outlive each test function,
// so functions that depend on a language install it themselves first. Qt Test runs the slots in
// declaration order, and initTestCase has to come before any installation because it expects an
// empty language.
class TstTranslator : public QObject
{
    Q_OBJECT
    TolvoTranslator *t() const { return TolvoTranslator::getInstance(); }

private slots:
    void initTestCase()
    {
        // Checked first, so that a missing catalogue is reported with the directory searched and
        // not as a wrong greeting later.
        QVERIFY2(QFile::exists(TolvoTranslator::languagePath() + "/tolvo_zh_CN.qm"),
                 qPrintable(TolvoTranslator::languagePath()));
        QCOMPARE(t(), TolvoTranslator::getInstance());
        QCOMPARE(t()->parent(), qApp);
        QCOMPARE(t()->getLanguage(), QString());
    }

    void emptyStringFollowsTheLanguage()
    {
        const QMetaObject *meta = t()->metaObject();
        const QMetaProperty emptyString = meta->property(meta->indexOfProperty("emptyString"));
        QCOMPARE(emptyString.read(t()).toString(), QString());
        QVERIFY(!emptyString.isWritable());
        // QML evaluates a binding that reads emptyString again when this signal is emitted. The
        // check also catches a missing property, which would pass the two checks above, since an
        // invalid property reads as empty and is not writable.
        QCOMPARE(emptyString.notifySignal().name(), QByteArray("languageChanged"));
    }

    // Each case starts from Simplified Chinese, whose translator stays installed.
    void catalogueInForce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("simpleCN");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("thailand");
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("zh_CN") << "zh_CN" << kChinese << true << false << false << false;
        QTest::newRow("en shows English again") << "en" << kEnglish << false << true << false << false;
        QTest::newRow("zh_TW counts as simple") << "zh_TW" << kTraditional << true << false << false << false;
        QTest::newRow("zh_HK shares zh_TW") << "zh_HK" << kTraditional << false << false << false << false;
        QTest::newRow("th_TH") << "th_TH" << kThai << false << false << true << false;
        // The fallback changes the texts, not the stored name: getLanguage() still returns
        // "en_US", and isEnglish() is false because the name is not "en".
        QTest::newRow("en_US falls back") << "en_US" << kEnglish << false << false << false << true;
        // The list of supported languages is matched by case but isEnglish() is not, so "EN" takes
        // the fallback with its message and still counts as English.
        QTest::newRow("EN is not listed but English") << "EN" << kEnglish << false << true << false << true;
        QTest::newRow("unknown language") << "xx_YY" << kEnglish << false << false << false << true;
    }
    void catalogueInForce()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, simpleCN);
        QFETCH(bool, english);
        QFETCH(bool, thailand);
        QFETCH(bool, fallsBack);
        // Starting from Chinese makes a switch that does nothing visible: for "en" the greeting
        // would stay kChinese and not become kEnglish.
        t()->installTranslator("zh_CN");
        QCOMPARE(greeting(), kChinese);
        // Has to be announced before the call that logs it. The test also fails if the message
        // never comes, so this proves that the fallback was taken.
        if (fallsBack)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Language .*" + name + ".* not support, user .*en.* as default$"));
        t()->installTranslator(name);
        QCOMPARE(greeting(), text);
        QCOMPARE(t()->getLanguage(), name);
        QCOMPARE(t()->property("language").toString(), name);
        QCOMPARE(t()->isSimpleCN(), simpleCN);
        QCOMPARE(t()->isEnglish(), english);
        QCOMPARE(t()->isThailand(), thailand);
        QVERIFY(!t()->isTraditionCN());
    }

    void predicatesIgnoreCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("simpleCN");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("traditionCN");
        QTest::addColumn<bool>("thailand");
        QTest::newRow("zh_CN") << "zh_CN" << true << false << false << false;
        QTest::newRow("ZH_cn") << "ZH_cn" << true << false << false << false;
        QTest::newRow("zh_TW") << "zh_TW" << true << false << true << false;
        QTest::newRow("zh_hk") << "zh_hk" << false << false << true << false;
        QTest::newRow("En") << "En" << false << true << false << false;
        QTest::newRow("en_US") << "en_US" << false << false << false << false;
        QTest::newRow("TH_th") << "TH_th" << false << false << false << true;
        // An empty name, which is also the state before any installation, belongs to no language.
        QTest::newRow("empty") << "" << false << false << false << false;
    }
    void predicatesIgnoreCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, simpleCN);
        QFETCH(bool, english);
        QFETCH(bool, traditionCN);
        QFETCH(bool, thailand);
        QCOMPARE(t()->isSimpleCN(name), simpleCN);
        QCOMPARE(t()->isEnglish(name), english);
        QCOMPARE(t()->isTraditionCN(name), traditionCN);
        QCOMPARE(t()->isThailand(name), thailand);
    }

    void languageChangedOnlyOnChangeAndAfterTheCatalogue()
    {
        // Makes the following switch to zh_CN a real change, whatever language the earlier tests
        // left. It comes before the spy is created, so its own signal is not counted.
        t()->installTranslator("th_TH");
        QStringList seenInSlot;
        // The lambda runs during the emission, so it records the greeting as a slot would see it.
        // Getting kChinese shows that the new catalogue was already installed when the signal went
        // out.
        auto connection = connect(t(), &TolvoTranslator::languageChanged, this, [&] { seenInSlot << greeting(); });
        QSignalSpy spy(t(), &TolvoTranslator::languageChanged);

        t()->installTranslator("zh_CN");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(seenInSlot, QStringList { kChinese });

        // Another translator in front: installing the current language again
        // brings its catalogue back to the front without a signal.
        QTranslator thai;
        // load() adds the ".qm" suffix itself when the name as given is not found.
        QVERIFY(thai.load(TolvoTranslator::languagePath() + "/tolvo_th_TH"));
        // Qt asks the translator installed last first, so this one now hides the Chinese catalogue
        // although the current language is still zh_CN.
        QCoreApplication::installTranslator(&thai);
        QCOMPARE(greeting(), kThai);
        t()->installTranslator("zh_CN");
        QCOMPARE(greeting(), kChinese);
        QCOMPARE(spy.count(), 1);

        t()->setLanguage("zh_CN");
        QCOMPARE(spy.count(), 1);
        // "zh_cn" differs from the stored "zh_CN", so it counts as a change and brings the signal
        // count from 1 to 2.
        t()->setLanguage("zh_cn"); // case-sensitive
        QCOMPARE(spy.count(), 2);
        // The lambda refers to the local seenInSlot, while both the translator and this object
        // live on after the function returns.
        disconnect(connection);
    }

    // One translator per supported language and one for Qt's texts, made once.
    void translatorsAreReused()
    {
        t()->installTranslator("zh_CN");
        t()->installTranslator("en");
        // The list holds pointers, so comparing it later detects a replaced translator as well as
        // an added one.
        const QList<QTranslator *> before = t()->findChildren<QTranslator *>();
        t()->installTranslator("zh_CN");
        QCOMPARE(t()->findChildren<QTranslator *>(), before);

        // One expected message is enough, because only "en_US" in the list below is unsupported.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not support"));
        for (const char *name : { "zh_CN", "en", "zh_HK", "zh_TW", "th_TH", "en_US" })
            t()->installTranslator(name);
        // The five supported names give one translator each and Qt's texts one more, which makes
        // 6; "en_US" falls back to "en" and adds none.
        QCOMPARE(t()->findChildren<QTranslator *>().size(), 6);
    }

    // Qt's own texts follow the system locale, whatever the interface language.
    void qtCatalogueFollowsTheSystemLocale()
    {
        // The expectations below hold only under this locale, so a wrong test environment shows up
        // here first.
        QCOMPARE(QLocale::system().name(), QString("zh_CN"));
        t()->installTranslator("en");
        QCOMPARE(qApp->property("qtc_locale").toString(), QString("zh_CN"));
        // The interface is English at this point, so a Chinese "Cancel" can only come from Qt's
        // own catalogue, which stays installed beside the one for the language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
        QCOMPARE(greeting(), kEnglish);
    }
};

// Creates the application object before the test object, which the parent check against qApp and
// the installing of translators rely on.
QTEST_MAIN(TstTranslator)
#include "tst_translator.moc"
