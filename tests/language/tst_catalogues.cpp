// Every operator text of the interface (qsTr in ui/*.qml and ui/*.js) has a
// finished Simplified Chinese translation in translations/*_zh_CN.ts. The
// texts are extracted afresh with lupdate, exactly as the catalogues are made.
// Missing Traditional Chinese and Thai translations are listed as warnings.
#include "translations/TsCatalogue.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Collects the interface texts once in initTestCase and keeps the current ones in m_uiTexts, which
// the data-driven test then compares with the catalogues of one language per row. TsMessage::key()
// is what ties an extracted text to its translation. A gap fails a required language, while for
// the others it only prints the same report as a warning.
class TstCatalogues : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    QVector<TsMessage> m_uiTexts;

    static QString sourceDir() { return qEnvironmentVariable("TOLVO_SOURCE_DIR"); }

    // "ui/x.qml:12" for an extracted text, from lupdate's location relative to the work file.
    QString whereIs(const TsMessage &text) const
    {
        QStringList places;
        for (const QString &location : text.locations)
            places << QDir(sourceDir()).relativeFilePath(QDir::cleanPath(m_work.path() + '/' + location));
        return places.join(", ");
    }

private slots:
    void initTestCase()
    {
        // An unset variable reads as an empty string, and the paths built from it would then start
        // at the file system root, such as "/ui".
        QVERIFY(!sourceDir().isEmpty());
        QVERIFY(m_work.isValid());
        const QString extracted = m_work.filePath("ui.ts");
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // Absolute locations carry real line numbers, which whereIs passes on to the report;
        // relative ones would be offsets from the previous entry.
        lupdate.start(TOLVO_LUPDATE, { "-silent", "-extensions", "qml,js", "-locations", "absolute",
                                       sourceDir() + "/ui", "-ts", extracted });
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QString error;
        for (const TsMessage &text : readTsFile(extracted, &error))
            if (text.isCurrent())
                m_uiTexts << text;
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // With an empty list no text could be missing, so every language would pass without
        // anything having been compared.
        QVERIFY2(!m_uiTexts.isEmpty(), "lupdate found no texts under ui/");
    }

    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("required");
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("zh_TW") << "zh_TW" << false;
        QTest::newRow("th_TH") << "th_TH" << false;
    }
    void everyTextIsTranslated()
    {
        QFETCH(QString, language);
        QFETCH(bool, required);
        QSet<QString> translated;
        const QDir catalogues(sourceDir() + "/translations");
        // All catalogues of the language are pooled, so a finished entry in any one of them is
        // enough. If no file matches, the set stays empty and every text is reported.
        for (const QString &name : catalogues.entryList({ "*_" + language + ".ts" }, QDir::Files)) {
            QString error;
            for (const TsMessage &message : readTsFile(catalogues.filePath(name), &error))
                if (message.isFinished())
                    translated.insert(message.key());
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }

        QStringList missing;
        for (const TsMessage &text : qAsConst(m_uiTexts))
            if (!translated.contains(text.key()))
                missing << QString("  \"%1\" (context %2) in %3").arg(text.source, text.context, whereIs(text));
        if (missing.isEmpty())
            return;
        // The strings go into one arg() call because chained calls would also replace a marker
        // such as "%1" inside an interface text.
        const QString report = QString("%1 text(s) without a finished %2 translation in translations/*_%2.ts:\n%3")
                                       .arg(missing.size()).arg(language, missing.join('\n'));
        // QFAIL returns from the function, so the warning below is reached only for languages that
        // are not required.
        if (required)
            QFAIL(qPrintable(report));
        qWarning().noquote() << report;
    }
};

QTEST_GUILESS_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
