// Rolling log files and concurrent logging through the installed handler.
#include "app/TolvoLogAdm.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Drives the process-wide logger through Qt's own message macros and checks the bytes that land in
// a temporary directory. The slots run in declaration order and share one logger, so state carries
// over: the format check needs a fresh first file, and the rollover check leaves the logger on the
// file with index 2, which the later slots pick up through currentFilePath().
class TstLogging : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.path() + "/" + name; }
    // QVERIFY returns only from this helper, so a failure here is recorded but the calling test
    // carries on.
    static void fill(const QString &path, qint64 size)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
    }
    // A file that cannot be opened reads as empty, so a missing log fails the caller's content
    // check. Binary mode keeps the \r\n endings visible.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        TolvoLogAdm *logger = TolvoLogAdm::getInstance();
        logger->setDirectory(m_dir.path());
        logger->setBaseName("tolvo_pc_log");
        logger->setSuffix("log");
        logger->setMode(TolvoLogAdm::FileMode);
    }
    // Runs before m_dir is destroyed, so the logger stops writing to the directory first.
    void cleanupTestCase() { TolvoLogAdm::getInstance()->setMode(TolvoLogAdm::DefaultOutputMode); }

    void lineFormat()
    {
        qDebug() << "AgoraSigEngine::logout";
        qWarning("careful");
        const QByteArray text = read(file("tolvo_pc_log.log"));
        QVERIFY(QRegularExpression(R"(^\[\(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \S+\) Debug:\]: AgoraSigEngine::logout\r\n\r\n)")
                    .match(QString::fromUtf8(text)).hasMatch());
        QVERIFY(text.contains(" Warning:]: careful\r\n\r\n"));
    }

    void rollsOverAtFiveMebibytes()
    {
        // One byte short of the limit still counts as room: the message goes in whole, even though
        // it pushes the file past the limit.
        fill(file("tolvo_pc_log.log"), TolvoLogAdm::kMaxFileSize - 1);
        qDebug("still fits");
        QVERIFY(read(file("tolvo_pc_log.log")).endsWith("still fits\r\n\r\n"));
        QVERIFY(!QFile::exists(file("tolvo_pc_log1.log")));

        // With the base file now over the limit and index 1 exactly at it, the next message has to
        // skip both and open index 2.
        fill(file("tolvo_pc_log1.log"), TolvoLogAdm::kMaxFileSize);
        qDebug("third file");
        QVERIFY(read(file("tolvo_pc_log2.log")).contains("third file"));
        QCOMPARE(QFileInfo(file("tolvo_pc_log1.log")).size(), TolvoLogAdm::kMaxFileSize);
        // The raised index stays: later messages do not go back to earlier files.
        QFile::resize(file("tolvo_pc_log1.log"), 10);
        qDebug("after shrink");
        QVERIFY(read(file("tolvo_pc_log2.log")).contains("after shrink"));
    }

    void concurrentMessagesNeverInterleave()
    {
        const QString target = TolvoLogAdm::getInstance()->currentFilePath();
        // Starts from nothing, so the entry count below covers the workers' messages alone.
        QFile::remove(target);
        constexpr int threads = 8, perThread = 400;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            workers << QThread::create([t] {
                for (int i = 0; i < perThread; ++i)
                    qDebug().noquote() << QString("worker %1 message %2 %3").arg(t).arg(i).arg(QString(40, 'x'));
            });
            workers.last()->start();
        }
        for (QThread *w : workers) {
            QVERIFY(w->wait(60000));
            delete w;
        }
        const QStringList entries = QString::fromUtf8(read(target)).split("\r\n\r\n", Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), threads * perThread);
        // A single \d is enough for workers 0 to 7; a torn or merged entry fails the anchored
        // match.
        const QRegularExpression whole(R"(^\[\([^)]*\) Debug:\]: worker \d message \d+ x{40}$)");
        QSet<QString> seen;
        for (const QString &entry : entries) {
            QVERIFY2(whole.match(entry).hasMatch(), qPrintable(entry));
            // Cutting off the timestamp leaves worker and message number, so a repeated message
            // would collapse in the set. 8 * 400 = 3200 distinct entries means none was lost or
            // doubled.
            seen.insert(entry.mid(entry.indexOf("worker")));
        }
        QCOMPARE(seen.size(), threads * perThread);
    }

    void defaultOutputModeWritesNoFile()
    {
        TolvoLogAdm::getInstance()->setMode(TolvoLogAdm::DefaultOutputMode);
        const QString target = TolvoLogAdm::getInstance()->currentFilePath();
        // Earlier slots wrote to this file, so it must go before its absence can prove anything.
        QFile::remove(target);
        qDebug("to stderr");
        QVERIFY(!QFile::exists(target));
        TolvoLogAdm::getInstance()->setMode(TolvoLogAdm::FileMode);
    }
};

QTEST_GUILESS_MAIN(TstLogging)
#include "tst_logging.moc"
