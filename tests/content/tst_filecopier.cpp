// The copy service and its engine on real files: progress, failed and empty
// files, one task at a time, decisions after an error, links, cancellation.
#include "content/FileCopierAdm.h"
#include "content/QtFileCopier.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// What the service reported for one task, in order: "progress 25",
// "error 1", "finished 0".
class TaskLog : public QObject
{
public:
    // Connect the log before the first copy call, or early events are missed. Passing this as the
    // context ends the connections when the log is destroyed.
    explicit TaskLog(FileCopierAdm *service)
    {
        connect(service, &FileCopierAdm::sigProgress, this, [this](QString task, int p) { add(task, "progress", p); });
        connect(service, &FileCopierAdm::sigError, this, [this](QString task, int e) { add(task, "error", e); });
        connect(service, &FileCopierAdm::sigFinished, this, [this](QString task, int e) { add(task, "finished", e); });
    }
    // Filled in step with tasks: the entry at an index there names the task of the event here,
    // until a test clears one list alone.
    QStringList events;
    QStringList tasks;
    // Runs the event loop until a "finished" entry exists, for at most ten seconds. An entry left
    // from an earlier task satisfies it at once, so clear events before waiting for a second task.
    bool waitFinished() { return QTest::qWaitFor([this] { return events.filter("finished").size() > 0; }, 10000); }
    // Picks the percentages out of the log in order of arrival. The prefix "progress " is nine
    // characters long, so mid(9) turns "progress 25" into 25.
    QList<int> progress() const
    {
        QList<int> values;
        for (const QString &e : events)
            if (e.startsWith("progress "))
                values << e.mid(9).toInt();
        return values;
    }

private:
    void add(const QString &task, const char *what, int value)
    {
        tasks << task;
        events << QString("%1 %2").arg(what).arg(value);
    }
};

QByteArray bytes(int size) { return QByteArray(size, 'x'); }
} // namespace

// Each test works on real files in its own source and destination folder below one temporary
// directory. The service tests read a TaskLog, the engine tests read signal spies, and both need
// the event loop to run before results arrive.
class TstFileCopier : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Never reset, so folder names do not repeat within a run and files of one test cannot collide
    // with those of the next.
    int m_case = 0;
    QString m_src;
    QString m_dst;

    // A failed check in here records the failure but returns only from this helper, not from the
    // test that called it.
    static void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), qint64(content.size()));
    }
    // The "<missing>" text keeps an absent file apart from an empty one, which reads as an empty
    // array.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Lists hidden and system entries too, so a partial file left under another name or a dangling
    // link also shows up.
    QStringList destinationEntries() const
    {
        return QDir(m_dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    // The pipe tests may write after the copier has closed its reading end. With the signal
    // ignored, write() returns -1 and the writer loop ends; by default SIGPIPE would kill the test
    // program.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }

    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // rows get fresh folders as well.
    void init()
    {
        ++m_case;
        m_src = m_dir.filePath(QString("src%1").arg(m_case));
        m_dst = m_dir.filePath(QString("dst%1").arg(m_case));
        QVERIFY(QDir().mkpath(m_src) && QDir().mkpath(m_dst));
    }

    void progressOfTwoFiles()
    {
        FileCopierAdm service;
        TaskLog log(&service);
        write(m_src + "/a.bin", bytes(1000));
        write(m_src + "/b.bin", bytes(3000));
        QVERIFY(service.copyFiles("T1", { m_src + "/a.bin", m_src + "/b.bin" }, m_dst));
        QVERIFY(log.waitFinished());

        const QList<int> progress = log.progress();
        // Progress counts bytes over the whole task: after a.bin it is 1000 of 4000, so 25.
        // Counting files would give 50.
        QVERIFY2(progress.contains(25), qPrintable(log.events.join(", ")));
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        // Also proves that 100 was reported: if it were absent, indexOf would give -1 and the
        // comparison would be false.
        QCOMPARE(progress.indexOf(25) < progress.indexOf(100), true);
        QCOMPARE(log.events.filter("finished").size(), 1);
        QCOMPARE(log.events.mid(log.events.size() - 2), QStringList({ "progress 100", "finished 0" }));
        QCOMPARE(log.tasks.count("T1"), log.tasks.size());
        QCOMPARE(read(m_dst + "/a.bin"), bytes(1000));
        QCOMPARE(read(m_dst + "/b.bin"), bytes(3000));
    }

    // Files: size, or -1 for a missing one. Completion comes once, after the last file.
    void failedAndEmptyFiles_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("missing among three") << QList<int> { 10, -1, 20 } << QStringList { "error 1" };
        QTest::newRow("every file missing") << QList<int> { -1, -1 } << QStringList { "error 1", "error 1" };
        QTest::newRow("zero bytes") << QList<int> { 0 } << QStringList();
        QTest::newRow("zero bytes last") << QList<int> { 1000, 0 } << QStringList();
        QTest::newRow("missing last") << QList<int> { 1000, -1 } << QStringList { "error 1" };
    }
    void failedAndEmptyFiles()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QStringList, errors);
        QStringList sources;
        for (int i = 0; i < sizes.size(); ++i) {
            // A missing file stays in the source list under its numbered name, such as f1.dat, but
            // is never created.
            sources << QString("%1/f%2.dat").arg(m_src).arg(i);
            if (sizes[i] >= 0)
                write(sources.last(), bytes(sizes[i]));
        }
        FileCopierAdm service;
        TaskLog log(&service);
        // Each call swallows one matching critical message, and Qt Test fails the test if an
        // expected one never comes. So there is one call per expected error.
        for (int i = 0; i < errors.size(); ++i)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("FileCopierAdm::onCopyError"));
        QVERIFY(service.copyFiles("T", sources, m_dst));
        QVERIFY(log.waitFinished());
        QTRY_COMPARE_WITH_TIMEOUT(log.events.filter("error"), errors, 2000);

        // The task finishes with 0 even when each of its files failed; failures are told through
        // sigError alone.
        QCOMPARE(log.events.filter("finished"), QStringList { "finished 0" });
        // Since "finished 0" must be the last entry, an error reported after completion would fail
        // here.
        QCOMPARE(log.events.mid(log.events.size() - 2), QStringList({ "progress 100", "finished 0" }));
        // A source of zero bytes must give a real, empty destination file, while a missing source
        // must leave no file behind.
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(read(m_dst + "/" + QFileInfo(sources[i]).fileName()),
                     sizes[i] >= 0 ? bytes(sizes[i]) : QByteArray("<missing>"));
    }

    void existingDestinationIsOverwritten()
    {
        write(m_src + "/photo.png", "new");
        // The old content is longer than the new, so writing over it without truncating would
        // leave a tail that the comparison below catches.
        write(m_dst + "/photo.png", "a much longer old content");
        FileCopierAdm service;
        TaskLog log(&service);
        QVERIFY(service.copyFile("T", m_src + "/photo.png", m_dst));
        QVERIFY(log.waitFinished());
        QCOMPARE(read(m_dst + "/photo.png"), QByteArray("new"));
        QCOMPARE(log.events.filter("error"), QStringList());
        // Neither a backup of the old file nor a temporary one may remain beside the result.
        QCOMPARE(destinationEntries(), QStringList { "photo.png" });
    }

    void oneTaskAtATime()
    {
        write(m_src + "/a.bin", bytes(5000));
        write(m_src + "/b.bin", bytes(10));
        FileCopierAdm service;
        TaskLog log(&service);
        QVERIFY(service.copyFile("first", m_src + "/a.bin", m_dst));
        // The event loop has not run since the first call, so that task is still open and the
        // service must refuse this one.
        QVERIFY(!service.copyFile("second", m_src + "/b.bin", m_dst));
        QVERIFY(log.waitFinished());
        // The refused task must not appear in the log at all.
        QCOMPARE(log.tasks.count("first"), log.tasks.size());
        QCOMPARE(log.progress().last(), 100); // the refused call did not touch the sizes
        QVERIFY(!QFile::exists(m_dst + "/b.bin"));

        // Without this the next wait would return at once on the first task's "finished" entry.
        log.events.clear();
        QVERIFY(service.copyFile("second", m_src + "/b.bin", m_dst));
        QVERIFY(log.waitFinished());
        QCOMPARE(read(m_dst + "/b.bin"), bytes(10));
    }

    void taskWithoutFilesToCopy_data()
    {
        QTest::addColumn<bool>("intoMissingFolder");
        QTest::newRow("only a directory") << false;
        QTest::newRow("folder missing") << true;
    }
    void taskWithoutFilesToCopy()
    {
        QFETCH(bool, intoMissingFolder);
        write(m_src + "/a.bin", bytes(10));
        FileCopierAdm service;
        TaskLog log(&service);
        const QStringList sources = intoMissingFolder ? QStringList { m_src + "/a.bin" } : QStringList { m_src };
        // The call is accepted with true although there is nothing to copy. No event follows, not
        // even "finished", so a caller must not wait for one.
        QVERIFY(service.copyFiles("T", sources, intoMissingFolder ? m_dst + "/nowhere" : m_dst));
        // Gives queued signals a chance to arrive before the log is checked for being empty.
        QCoreApplication::processEvents();
        QCOMPARE(log.events, QStringList());
        QVERIFY(service.copyFile("U", m_src + "/a.bin", m_dst)); // the service is still free
        QVERIFY(log.waitFinished());
    }

    void engineNumbersRequestsForItsLifetime()
    {
        write(m_src + "/a", "a");
        write(m_src + "/b", "b");
        QtFileCopier copier;
        QSignalSpy done(&copier, &QtFileCopier::done);
        // The directory in the middle is passed over and uses up no number: a becomes 0 and b
        // becomes 1.
        QCOMPARE(copier.copyFiles({ m_src + "/a", m_src, m_src + "/b" }, m_dst), QList<int>({ 0, 1 }));
        QCOMPARE(copier.state(), QtFileCopier::Busy);
        QCOMPARE(copier.sourceFilePath(1), m_src + "/b");
        QCOMPARE(copier.destinationFilePath(1), m_dst + "/b");
        QVERIFY(done.wait(5000));
        QCOMPARE(copier.state(), QtFileCopier::Idle);
        // Numbering goes on at 2 rather than starting again with the new batch. Force is needed
        // because the first batch already put a file named a in the destination.
        QCOMPARE(copier.copyFiles({ m_src + "/a" }, m_dst, QtFileCopier::Force), QList<int>({ 2 }));
        QVERIFY(done.wait(5000));
        // The argument of done tells whether the batch had an error.
        QCOMPARE(done.last().at(0).toBool(), false);
    }

    void copyTakesTheSourcePermissions()
    {
        write(m_src + "/script.sh", "#!/bin/sh\n");
        const QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(m_src + "/script.sh", perms));
        QtFileCopier copier;
        QSignalSpy done(&copier, &QtFileCopier::done);
        copier.copyFiles({ m_src + "/script.sh" }, m_dst);
        QVERIFY(done.wait(5000));
        // Compared with the source file instead of perms, because Qt also reports the rights of
        // the current user as separate flags that perms does not list.
        QCOMPARE(QFile::permissions(m_dst + "/script.sh"), QFile::permissions(m_src + "/script.sh"));
        // A new file created with common default rights would be readable by others, so this
        // notices when the source's rights were not applied.
        QVERIFY(!QFile::permissions(m_dst + "/script.sh").testFlag(QFile::ReadOther));
    }

    // After an error the engine holds the job until told what to do.
    void decisionsAfterAnError_data()
    {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QByteArray>("destination");
        // Expected second argument of finished(). Skipping and canceling both count as a failure
        // of the file, although the batch itself ends normally.
        QTest::addColumn<bool>("failed");
        QTest::newRow("skip keeps the file") << "skip" << QByteArray("old") << true;
        QTest::newRow("overwrite") << "overwrite" << QByteArray("new") << false;
        QTest::newRow("overwrite all") << "overwriteAll" << QByteArray("new") << false;
        QTest::newRow("cancel") << "cancel" << QByteArray("old") << true;
    }
    void decisionsAfterAnError()
    {
        QFETCH(QString, decision);
        QFETCH(QByteArray, destination);
        QFETCH(bool, failed);
        write(m_src + "/f.txt", "new");
        write(m_dst + "/f.txt", "old");
        QtFileCopier copier;
        QSignalSpy errors(&copier, &QtFileCopier::error);
        QSignalSpy finished(&copier, &QtFileCopier::finished);
        QSignalSpy done(&copier, &QtFileCopier::done);
        const int id = copier.copyFiles({ m_src + "/f.txt" }, m_dst).value(0);
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.first().at(1).value<QtFileCopier::Error>(), QtFileCopier::DestinationExists);
        // The third argument says whether the engine has stopped to wait for a decision. When it
        // is true, the job stays unfinished until one of the calls below is made.
        QCOMPARE(errors.first().at(2).toBool(), true);
        QCOMPARE(copier.state(), QtFileCopier::WaitingForInteraction);
        QCOMPARE(finished.size(), 0);

        if (decision == "cancel")
            copier.cancel(id);
        else if (decision == "skip")
            copier.skip();
        else if (decision == "overwrite")
            copier.overwrite();
        else
            copier.overwriteAll();
        QVERIFY(done.wait(5000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), failed);
        QCOMPARE(read(m_dst + "/f.txt"), destination);
        QCOMPARE(copier.state(), QtFileCopier::Idle);
    }

    void nonInteractiveAndSkipAllDoNotStop()
    {
        for (const char *name : { "a", "b" }) {
            write(m_src + "/" + name, "new");
            write(m_dst + "/" + name, "old");
        }
        QtFileCopier copier;
        QSignalSpy errors(&copier, &QtFileCopier::error);
        QSignalSpy done(&copier, &QtFileCopier::done);
        copier.copyFiles({ m_src + "/a", m_src + "/b" }, m_dst, QtFileCopier::NonInteractive);
        QVERIFY(done.wait(5000));
        // Both names already exist in the destination. Each collision is still reported, but with
        // false as the third argument, so the batch runs to its end without a decision.
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(1).at(2).toBool(), false);
        QCOMPARE(done.first().at(0).toBool(), true);

        // Lets the counts and indexes below refer to the second batch only.
        errors.clear();
        copier.copyFiles({ m_src + "/a", m_src + "/b" }, m_dst);
        QVERIFY(errors.wait(5000));
        // Settles the collision on a and, in advance, the one on b. The second is still reported,
        // which makes two errors again.
        copier.skipAll();
        QVERIFY(done.wait(5000));
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(1).at(2).toBool(), false); // no longer stops
        // Takes back the standing decision, so the next collision stops the engine again and needs
        // its own skip() before done can arrive.
        copier.resetSkip();
        copier.copyFiles({ m_src + "/a" }, m_dst);
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.last().at(2).toBool(), true);
        copier.skip();
        QVERIFY(done.wait(5000));
        QCOMPARE(read(m_dst + "/a"), QByteArray("old"));
    }

    void links_data()
    {
        QTest::addColumn<int>("flags");
        // Empty means that a regular file is expected instead of a link.
        QTest::addColumn<QString>("pointsTo"); // relative to the source folder
        QTest::newRow("link to the source") << int(QtFileCopier::MakeLinks) << "alias";
        QTest::newRow("link to what the source points to")
            << int(QtFileCopier::MakeLinks | QtFileCopier::FollowLinks) << "real.txt";
        QTest::newRow("copy through a link") << int(QtFileCopier::FollowLinks) << "";
    }
    void links()
    {
        QFETCH(int, flags);
        QFETCH(QString, pointsTo);
        write(m_src + "/real.txt", "content");
        QVERIFY(QFile::link(m_src + "/real.txt", m_src + "/alias"));
        QtFileCopier copier;
        QSignalSpy done(&copier, &QtFileCopier::done);
        copier.copyFiles({ m_src + "/alias" }, m_dst, QtFileCopier::CopyFlags(flags));
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().at(0).toBool(), false);
        // The result carries the name of the link given as the source, even where the link is
        // followed to real.txt.
        const QFileInfo made(m_dst + "/alias");
        QCOMPARE(made.isSymLink(), !pointsTo.isEmpty());
        if (!pointsTo.isEmpty())
            QCOMPARE(made.symLinkTarget(), m_src + "/" + pointsTo);
        // Holds in all rows, since reading a link gives the content of its target.
        QCOMPARE(read(m_dst + "/alias"), QByteArray("content"));
    }

    // The source is a pipe that keeps delivering blocks until the copy is
    // canceled half-way; nothing of it may remain in the destination.
    void canceledCopyLeavesNothing()
    {
        const QString fifo = m_src + "/stream.bin";
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        std::atomic<bool> stop { false };
        std::thread writer([&] {
            // Opening a pipe for writing blocks until someone opens it for reading, so the thread
            // waits here until the copier starts on the file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            const QByteArray block = bytes(4096);
            // Ends when the test sets stop or when the copier has closed its end and the write
            // fails. The pause keeps the stream slow and the copy running long enough to be
            // canceled.
            while (fd >= 0 && !stop && ::write(fd, block.constData(), size_t(block.size())) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fd >= 0)
                ::close(fd);
        });

        QtFileCopier copier;
        QSignalSpy progress(&copier, &QtFileCopier::dataTransferProgress);
        QSignalSpy errors(&copier, &QtFileCopier::error);
        QSignalSpy done(&copier, &QtFileCopier::done);
        const int id = copier.copyFiles({ fifo }, m_dst).value(0);
        QVERIFY(progress.wait(5000)); // the 200 ms progress while the copy runs
        QVERIFY(progress.first().at(1).toLongLong() >= 4096);
        // While the copy runs, the data must not yet be visible under the final name.
        QVERIFY(destinationEntries().isEmpty() || !destinationEntries().contains("stream.bin"));
        copier.cancel(id);
        const bool finished = done.wait(5000);
        // The result of the wait is kept and checked only after the join: a failed QVERIFY returns
        // from the test, and destroying a thread that was not joined terminates the program.
        stop = true;
        writer.join();
        QVERIFY(finished);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(1).value<QtFileCopier::Error>(), QtFileCopier::Canceled);
        // Canceling is reported as an error that does not stop the engine, so no decision is
        // needed afterwards.
        QCOMPARE(errors.first().at(2).toBool(), false);
        QCOMPARE(destinationEntries(), QStringList());
    }

    void cancelAllEndsEveryJob()
    {
        const QString fifo = m_src + "/stream.bin";
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        write(m_src + "/later.txt", "later");
        std::atomic<bool> stop { false };
        std::thread writer([&] {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            const QByteArray block = bytes(4096);
            while (fd >= 0 && !stop && ::write(fd, block.constData(), size_t(block.size())) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fd >= 0)
                ::close(fd);
        });
        QtFileCopier copier;
        QSignalSpy started(&copier, &QtFileCopier::started);
        QSignalSpy canceled(&copier, &QtFileCopier::canceled);
        QSignalSpy finished(&copier, &QtFileCopier::finished);
        QSignalSpy done(&copier, &QtFileCopier::done);
        copier.copyFiles({ fifo, m_src + "/later.txt" }, m_dst);
        // The pipe keeps the first job running, so later.txt is still waiting in the queue when
        // cancelAll() is called.
        QVERIFY(started.wait(5000));
        copier.cancelAll();
        const bool ended = done.wait(5000);
        stop = true;
        writer.join();
        QVERIFY(ended);
        // Two jobs end but canceled comes once, while finished comes for each job, including the
        // one that was still waiting.
        QCOMPARE(canceled.size(), 1);
        QCOMPARE(finished.size(), 2);
        // Neither a part of the stream nor later.txt may have reached the destination.
        QCOMPARE(destinationEntries(), QStringList());
    }
};

// Runs on a QCoreApplication, which supplies the event loop the waits depend on but needs no
// display.
QTEST_GUILESS_MAIN(TstFileCopier)
#include "tst_filecopier.moc"
