// The application object's utilities, run on a real QTolvoCtrlApp in a private
// storage root (offscreen platform, UTC).
#include "app/InstallationSettings.h"
#include "app/PoolTaskWait.h"
#include "app/QTolvoCtrlApp.h"
#include "app/TolvoPathAdm.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <QtTest>

#include <unistd.h>

static QTemporaryDir *g_home;

// All tests share the one application object built in main and the directory m_files, so files and
// settings left by one test are still there for the next. A test that depends on settings writes
// them itself first.
class TstQTolvoCtrlApp : public QObject
{
    Q_OBJECT
    QTolvoCtrlApp *app() const { return static_cast<QTolvoCtrlApp *>(QCoreApplication::instance()); }
    QTemporaryDir m_files;

    QString file(const QString &name) const { return m_files.filePath(name); }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one; the copy tests expect it by
        // name.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failure here leaves only this helper, so the calling test goes on, though marked as
        // failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    static void writeSettings(const QByteArray &body)
    {
        // main sets this variable before the application exists. The whole file is replaced, so
        // keys of an earlier test do not linger.
        write(qEnvironmentVariable("TOLVO_SETTINGS"), body);
        InstallationSettings::instance().reload();
    }

private slots:
    void identifiers()
    {
        const QString a = app()->createUuid();
        // A UUID in capitals without braces or hyphens: 32 hexadecimal digits.
        QVERIFY2(QRegularExpression("^[0-9A-F]{32}$").match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != app()->createUuid());

        // Taken before the call, so the stamp must lie between this and one second later, which
        // also pins the unit to milliseconds.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const qint64 stamp = app()->timestamp().toLongLong();
        QVERIFY(stamp >= before && stamp - before < 1000);
        QVERIFY(app()->time().toLongLong() >= stamp);
    }

    void timing_data()
    {
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("text");
        // 3725 is 3600 + 120 + 5; the five seconds are dropped, not rounded.
        QTest::newRow("one hour two minutes") << 3725 << "01:02";
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("seconds dropped") << 59 << "00:00";
        QTest::newRow("last second of a day") << 86399 << "23:59";
        // One second past the last valid value gives empty text and does not wrap round to 00:00.
        QTest::newRow("a whole day") << 86400 << "";
        QTest::newRow("negative") << -1 << "";
        // Differs from -1 in that -1 / 3600 is 0 in whole numbers, while this gives hour -1; both
        // have to be refused.
        QTest::newRow("negative hour") << -3600 << "";
    }
    void timing()
    {
        QFETCH(int, secs);
        QFETCH(QString, text);
        QCOMPARE(app()->timing(secs), text);
    }

    void secondsOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("secs");
        // 1 * 3600 + 30 * 60 = 5400.
        QTest::newRow("01:30") << "01:30" << 5400;
        QTest::newRow("23:59") << "23:59" << 86340;
        // -3661 is -3600 - 60 - 1, the sum when hour, minute and second are each -1, as an invalid
        // QTime reports them. Callers can tell it from any time of day.
        QTest::newRow("unparsable") << "soon" << -3661;
        QTest::newRow("no such hour") << "25:00" << -3661;
        // Only hours and minutes are accepted; a seconds part makes the whole text invalid.
        QTest::newRow("with seconds") << "01:30:10" << -3661;
    }
    void secondsOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, secs);
        QCOMPARE(app()->time(text), secs);
    }

    void displayTime_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        // The stamp is in milliseconds and the month comes before the day: 6 July 2019. The hour
        // holds only because main sets the time zone to UTC.
        QTest::newRow("a July morning") << "1562401625000" << "08:27:05 07-06-2019";
        // Text that is no number is shown as stamp 0, not as empty text.
        QTest::newRow("unparsable is the epoch") << "yesterday" << "00:00:00 01-01-1970";
        QTest::newRow("negative is unparsable") << "-5000" << "00:00:00 01-01-1970";
    }
    void displayTime()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, text);
        QCOMPARE(app()->displayTime(stamp), text);
    }

    void canonicalFilePath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("path");
        // Before a drive letter all three slashes go; the Unix row below loses two and keeps the
        // third as the root.
        QTest::newRow("windows drive") << "file:///C:/a b/c.png" << "C:/a b/c.png";
        QTest::newRow("unix") << "file:///home/x" << "/home/x";
        // Taking off the scheme and two slashes leaves the two that begin a share name.
        QTest::newRow("unc share") << "file:////server/share" << "//server/share";
        QTest::newRow("plain path") << "/home/a b/c.png" << "/home/a b/c.png";
        QTest::newRow("scheme is case sensitive") << "FILE:///home/x" << "FILE:///home/x";
        // With a host after the slashes it is no local file, so the text stays whole.
        QTest::newRow("host url") << "file://host/x" << "file://host/x";
        // Nothing follows the colon, so this is not taken for a drive and gets the Unix treatment.
        QTest::newRow("short drive") << "file:///C:" << "/C:";
        QTest::newRow("empty") << "" << "";
    }
    void canonicalFilePath()
    {
        QFETCH(QString, input);
        QFETCH(QString, path);
        QCOMPARE(app()->canonicalFilePath(input), path);
    }

    void localUrlFilePath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("url");
        // The space stays a space: the result is a prefixed path, not a percent-encoded URL.
        QTest::newRow("unix path") << "/home/a b.png" << "file:///home/a b.png";
        // Text that is a file URL already must not get a second prefix.
        QTest::newRow("windows url stays") << "file:///C:/a.png" << "file:///C:/a.png";
        QTest::newRow("unix url stays") << "file:///home/a.png" << "file:///home/a.png";
    }
    void localUrlFilePath()
    {
        QFETCH(QString, input);
        QFETCH(QString, url);
        QCOMPARE(app()->localUrlFilePath(input), url);
        // Converting a path to a URL and back must give the same path, space included.
        QCOMPARE(app()->canonicalFilePath(app()->localUrlFilePath("/home/x y.png")), QString("/home/x y.png"));
    }

    void fileNameParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts"); // name, base, complete base, suffix, complete suffix
        // The base name ends at the first dot and the complete base name at the last; the two
        // suffixes are what remains after each of those dots, the other way round.
        QTest::newRow("two suffixes") << "/a/b/archive.tar.gz"
                                      << QStringList { "archive.tar.gz", "archive", "archive.tar", "gz", "tar.gz" };
        QTest::newRow("suffix keeps its case") << "C:/x/photo.JPG"
                                               << QStringList { "photo.JPG", "photo", "photo", "JPG", "JPG" };
        QTest::newRow("no suffix") << "/a/README" << QStringList { "README", "README", "README", "", "" };
        QTest::newRow("url") << "file:///a/b.png" << QStringList { "b.png", "b", "b", "png", "png" };
    }
    void fileNameParts()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        QCOMPARE(QStringList({ app()->fileName(path), app()->baseFileName(path), app()->completeBaseFileName(path),
                               app()->suffix(path), app()->completeSuffix(path) }),
                 parts);
    }

    void pathsOfTheProgram()
    {
        QCOMPARE(app()->filePath("/a/b", "c.txt"), QString("/a/b/c.txt"));
        // Gives the directory, without scheme and file name.
        QCOMPARE(app()->path("file:///tmp/a/b.txt"), QString("/tmp/a"));
        QCOMPARE(app()->getLocalLanguagePath(), QCoreApplication::applicationDirPath() + "/languages");
        QCOMPARE(app()->getLocalMapPath(), TolvoPathAdm::storageRoot() + "/maps");
        // The colon marks a path inside the Qt resources, not on the disk.
        QCOMPARE(app()->configFilePath(), QString(":/ui/data/config.json"));
        // Unlike path(), this leaves the scheme in place.
        QCOMPARE(app()->getStringFromUrl("file:///x"), QString("file:///x"));
    }

    void filePresenceAndSize()
    {
        write(file("five.bin"), "12345");
        QCOMPARE(app()->fileSize(file("five.bin")), ulong(5));
        QCOMPARE(app()->fileSize("file://" + file("five.bin")), ulong(5));
        // A missing file has size 0, so the size alone cannot tell it from an empty one.
        QCOMPARE(app()->fileSize(file("none.bin")), ulong(0));
        QVERIFY(app()->fileExist("file://" + file("five.bin")));
        QVERIFY(!app()->fileExist(m_files.path())); // a directory is no file
        QVERIFY(app()->dirExist(m_files.path()));
        QVERIFY(!app()->dirExist(file("five.bin")));
        // QDir takes an empty path for the working directory, which exists, so empty text needs an
        // answer of its own.
        QVERIFY(!app()->dirExist(""));
    }

    void digests()
    {
        // The digest of a text is in capitals, that of a file's content below in small letters;
        // remote names use the latter.
        QCOMPARE(app()->md5("abc"), QString("900150983CD24FB0D6963F7D28E17F72"));
        // Shows that the text is hashed as UTF-8; letters such as abc would come out the same in
        // other encodings.
        QCOMPARE(app()->md5(QString::fromUtf8("机器人")),
                 QString(QCryptographicHash::hash(QString::fromUtf8("机器人").toUtf8(), QCryptographicHash::Md5)
                             .toHex()
                             .toUpper()));
        write(file("photo.JPG"), "abc");
        QCOMPARE(app()->fileContentMd5(file("photo.JPG")), QString("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(app()->fileContentMd5("file://" + file("photo.JPG")), app()->md5("abc").toLower());
        // The remote name is the content's digest plus the suffix with its case kept, so equal
        // content under equal suffixes gets the same name.
        QCOMPARE(app()->remoteFileName(file("photo.JPG")), QString("900150983cd24fb0d6963f7d28e17f72.JPG"));
        QCOMPARE(app()->getMd5RemoteFileUrl(file("photo.JPG"), "aliyun"),
                 QString("OSS:900150983cd24fb0d6963f7d28e17f72.JPG"));

        // An expected message has to be announced before the call, and the test fails if it does
        // not come. With no content to hash, only the dot and the suffix are left of the name.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^File .*gone.png not exist$"));
        QCOMPARE(app()->remoteFileName(file("gone.png")), QString(".png"));
    }

    void uploadBucket_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<QString>("bucket");
        // Part of the message expected in the log; empty where the bucket is found.
        QTest::addColumn<QString>("logged");
        const QByteArray qiniu = "[qiniu]\ndownloadBase=http://cdn.example.test/tolvo/\n";
        QTest::newRow("aliyun") << qiniu << "aliyun" << "OSS:" << "";
        QTest::newRow("qiniu") << qiniu << "qiniu" << "http://cdn.example.test/tolvo/" << "";
        QTest::newRow("case sensitive") << qiniu << "Aliyun" << "" << "QTolvoCtrlApp::getUploadBucket";
        QTest::newRow("empty cloud") << qiniu << "" << "" << "QTolvoCtrlApp::getUploadBucket";
        QTest::newRow("qiniu base missing") << QByteArray() << "qiniu" << "" << "[qiniu] downloadBase is missing";
        // The file name is appended directly to the base, so a base without its final slash is
        // refused and not joined wrongly.
        QTest::newRow("qiniu base without slash") << QByteArray("[qiniu]\ndownloadBase=http://cdn.example.test\n")
                                                  << "qiniu" << "" << "must end with";
    }
    void uploadBucket()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, cloud);
        QFETCH(QString, bucket);
        QFETCH(QString, logged);
        writeSettings(settings);
        // An unknown cloud name is only a debug message, while a fault in the settings is
        // critical.
        if (!logged.isEmpty())
            QTest::ignoreMessage(cloud == "qiniu" ? QtCriticalMsg : QtDebugMsg,
                                 QRegularExpression(QRegularExpression::escape(logged)));
        QCOMPARE(app()->getUploadBucket(cloud), bucket);
        // Rows that log something have no usable bucket, so there is no address to build from it.
        if (logged.isEmpty())
            QCOMPARE(app()->getRemoteUrl("d41d.png", cloud), bucket + "d41d.png");
        if (cloud == "qiniu" && logged.isEmpty())
            QCOMPARE(app()->Qiniu_uploadBucket(), bucket);
    }

    void onlineWithTheMessagingServerOnThisMachine_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("IPv4 loopback") << QByteArray("[xmpp]\nhost=127.0.0.1\n");
        QTest::newRow("IPv6 loopback") << QByteArray("[xmpp]\nhost=::1\n");
        QTest::newRow("localhost") << QByteArray("[xmpp]\nhost=localhost\n");
    }
    void onlineWithTheMessagingServerOnThisMachine()
    {
        QFETCH(QByteArray, settings);
        writeSettings(settings);
        // The server is this very machine in each row, so the answer must not depend on an outside
        // network.
        QVERIFY(app()->isOnline());
    }

    void copyFile_data()
    {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<int>("replace"); // -1: the two-argument form
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("new target") << true << false << 0 << true << QByteArray("new");
        QTest::newRow("keep existing") << true << true << 0 << true << QByteArray("old");
        // An existing target that is to be kept settles the matter first: the missing source gives
        // neither a failure nor a message.
        QTest::newRow("keep existing without a source") << false << true << 0 << true << QByteArray("old");
        QTest::newRow("replace existing") << true << true << 1 << true << QByteArray("new");
        QTest::newRow("two arguments replace") << true << true << -1 << true << QByteArray("new");
        // The source has to be checked before the old target is removed, or a failed copy would
        // cost the user both.
        QTest::newRow("missing source keeps the target") << false << true << 1 << false << QByteArray("old");
        QTest::newRow("missing source") << false << false << 1 << false << QByteArray("<missing>");
    }
    void copyFile()
    {
        QFETCH(bool, sourceExists);
        QFETCH(bool, targetExists);
        QFETCH(int, replace);
        QFETCH(bool, result);
        QFETCH(QByteArray, target);
        QTemporaryDir dir;
        const QString from = dir.filePath("from.txt");
        const QString to = dir.filePath("to.txt");
        if (sourceExists)
            write(from, "new");
        if (targetExists)
            write(to, "old");
        // The message is expected where the source is missing and needed. In the row that keeps an
        // existing target it is not needed, and an announced message that never came would fail
        // the test.
        if (!sourceExists && !(targetExists && replace == 0))
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("File not exist. Copy file failed: " + from));
        const QString fromUrl = "file://" + from;
        // The source goes in as a file URL and the target as a plain path, so both spellings are
        // covered in each row.
        QCOMPARE(replace < 0 ? app()->copyFile(fromUrl, to) : app()->copyFile(fromUrl, to, replace == 1), result);
        QCOMPARE(read(to), target);
        // Counts the files to show that no temporary or backup file is left. With a missing source
        // and a kept target that is 0 + 1 = 1.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), int(sourceExists) + int(targetExists || result));
    }

    void copyFileOntoItselfKeepsIt()
    {
        write(file("self.txt"), "mine");
        // Replacing by deleting the target first would destroy the source here, as they are the
        // same file.
        QVERIFY(app()->copyFile(file("self.txt"), file("self.txt"), true));
        QCOMPARE(read(file("self.txt")), QByteArray("mine"));
    }

    void copyFileIntoMissingDirectory()
    {
        write(file("a.txt"), "a");
        // The missing directories are not created on the way; the copy fails and the message names
        // both ends.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to copy .*a.txt to .*/no/such/dir/b.txt$"));
        QVERIFY(!app()->copyFile(file("a.txt"), file("no/such/dir/b.txt")));
    }

    void removeFile()
    {
        // A file that is not there counts as removed.
        QVERIFY(app()->removeFile(file("never.txt")));
        write(file("old.txt"), "x");
        QVERIFY(app()->removeFile(file("old.txt")));
        QVERIFY(!QFile::exists(file("old.txt")));
        QDir(m_files.path()).mkdir("adir");
        QVERIFY(!app()->removeFile(file("adir"))); // not a file: the deletion fails
    }

    void directories()
    {
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Failed to create dir: " + file("nowhere") + " not exist"));
        // createDir makes one level only: the parent has to exist.
        QVERIFY(!app()->createDir(file("nowhere"), "x"));
        QVERIFY(app()->createDir("file://" + m_files.path(), "made"));
        QVERIFY(QDir(file("made")).exists());
        // An existing directory is a failure for createDir, whereas removeDir below succeeds when
        // there is nothing to remove.
        QVERIFY(!app()->createDir(m_files.path(), "made"));

        // With a file inside, the removal has to work through the contents and not just drop an
        // empty directory.
        write(file("made/inner.txt"), "x");
        QVERIFY(app()->removeDir(file("made")));
        QVERIFY(!QDir(file("made")).exists());
        QVERIFY(app()->removeDir(file("made")));
    }

    void removeDirOfEmptyTextKeepsTheWorkingDirectory()
    {
        QTemporaryDir work;
        write(work.filePath("keep.txt"), "x");
        // The working directory belongs to the whole process and later tests use it too, so it is
        // remembered and put back.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        // The result is kept and checked only after the old directory is back, since a failed
        // check would return from here and leave the process in a directory about to be deleted.
        const bool removed = app()->removeDir("");
        QDir::setCurrent(before);
        QVERIFY(removed);
        QVERIFY(QFile::exists(work.filePath("keep.txt")));
    }

    void readAndWriteFiles()
    {
        const QString text = QString::fromUtf8("{\"name\": \"迎宾 สวัสดี\"}\n");
        // The longer text goes first, so that a write which did not truncate would leave its
        // second half behind.
        QVERIFY(app()->writeFile(file("t.json"), text + text));
        QVERIFY(app()->writeFile(file("t.json"), text)); // truncates
        QCOMPARE(app()->readFile(file("t.json")), text);
        // Six letters, the zero byte and five letters make 12; the length is given because the
        // literal holds a zero. Reading ends at that byte.
        write(file("zero.txt"), QByteArray("before\0after", 12));
        QCOMPARE(app()->readFile(file("zero.txt")), QString("before"));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Failed to open file: " + file("none.json")));
        QCOMPARE(app()->readFile(file("none.json")), QString());
        QVERIFY(!app()->writeFile(file("no/dir/t.json"), text));
    }

    void writeFileReportsAFullDisk()
    {
        // Opening this Linux device succeeds and writing to it fails for lack of space, so the
        // error shows only if the write or the flush is checked.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^QTolvoCtrlApp::writeFile failed to write"));
        QVERIFY(!app()->writeFile("/dev/full", "content"));
    }

    void setFileWritable()
    {
        write(file("ro.txt"), "x");
        QVERIFY(QFile::setPermissions(file("ro.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(app()->setFileWritable(file("ro.txt")));
        const QFile::Permissions p = QFile::permissions(file("ro.txt"));
        QVERIFY(p.testFlag(QFile::WriteOwner) && p.testFlag(QFile::ReadOwner));
        // Only the owner gains the right to write; group and others must stay as they were.
        QVERIFY(!p.testFlag(QFile::WriteOther) && !p.testFlag(QFile::WriteGroup));
        QVERIFY(!app()->setFileWritable(file("none.txt")));
    }

    void imageSize()
    {
        // Unequal sides, so that a mix-up of width and height would show.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file("seven.png")));
        QCOMPARE(app()->imageWidth("file://" + file("seven.png")), 7);
        QCOMPARE(app()->imageHeight(file("seven.png")), 5);
        write(file("broken.png"), "not an image");
        // An unreadable image and a missing file both give 0, not a negative size.
        QCOMPARE(app()->imageWidth(file("broken.png")), 0);
        QCOMPARE(app()->imageHeight(file("none.png")), 0);
    }

    void displayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        // Letters count one column and ideographs two: 1 + 1 + 2 = 4.
        QTest::newRow("two letters and an ideograph") << QString::fromUtf8("ab中") << 4;
        // This row and the three after it fix both ends of the double-width range, U+4E00 to
        // U+9FA5, from inside and outside.
        QTest::newRow("first ideograph") << QString(QChar(0x4E00)) << 2;
        QTest::newRow("last ideograph") << QString(QChar(0x9FA5)) << 2;
        QTest::newRow("after the range") << QString(QChar(0x9FA6)) << 1;
        QTest::newRow("before the range") << QString(QChar(0x4DFF)) << 1;
        // Each code unit counts one, the vowel signs set above a letter too, so this is more than
        // what is seen on the screen.
        QTest::newRow("thai code units") << QString::fromUtf8("สวัสดี") << 6;
        // A surrogate pair lies outside the range, so its halves count one each.
        QTest::newRow("emoji is two units") << QString::fromUtf8("🤖") << 2;
        QTest::newRow("empty") << QString() << 0;
    }
    void displayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(app()->getSizeOfString(text), width);
    }

    void cutToDisplayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("ellipsis");
        QTest::addColumn<QString>("result");
        // The second ideograph would bring the width to 4, which is the limit and still too much
        // for a wide character, so only the first is kept.
        QTest::newRow("three ideographs in 4") << QString::fromUtf8("中文字") << 4 << "..." << QString::fromUtf8("中...");
        QTest::newRow("letters fill exactly") << "abcd" << 4 << "..." << "abcd";
        // The ellipsis is added on top of the four columns and is not counted in them.
        QTest::newRow("letters cut") << "abcde" << 4 << "…" << "abcd…";
        QTest::newRow("ideograph not in the last column") << QString::fromUtf8("ab中") << 4 << "" << "ab";
        // At 5 the ideograph ends in column 4, below the limit, and the whole text fits, so no
        // ellipsis is added.
        QTest::newRow("ideograph fits before it") << QString::fromUtf8("ab中") << 5 << ".." << QString::fromUtf8("ab中");
        QTest::newRow("ideograph after one letter") << QString::fromUtf8("a中b") << 3 << "~" << "a~";
        QTest::newRow("nothing fits") << "abc" << 0 << "..." << "...";
        // Nothing was cut off, so there is no ellipsis either, unlike the row above.
        QTest::newRow("empty text") << "" << 0 << "x" << "";
        // Three ideographs make 6, T and o bring it to 8, and a letter may fill the last column.
        QTest::newRow("mixed") << QString::fromUtf8("机器人Tolvo") << 8 << "..." << QString::fromUtf8("机器人To...");
    }
    void cutToDisplayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, ellipsis);
        QFETCH(QString, result);
        QCOMPARE(app()->getSubStrOfString(text, size, ellipsis), result);
        QCOMPARE(app()->getSubStrOfString(text, size), app()->getSubStrOfString(text, size, QString()));
    }

    void transfNumToStr_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "a";
        QTest::newRow("1") << 1 << "b";
        QTest::newRow("25") << 25 << "z";
        // The letter a has code 97, and 97 + 159 = 256, which is 0 in a single byte.
        QTest::newRow("wraps to code 0") << 159 << QString(QChar(0));
        // 97 + 130 = 227, or 0xE3: codes above 127 are read as Latin-1 and not as negative values.
        QTest::newRow("latin-1 upper half") << 130 << QString(QChar(0xE3));
        QTest::newRow("negative") << -1 << "`";
        // The lowest byte of the largest int is 255, and 255 + 97 = 352 leaves 96, or 0x60, in one
        // byte.
        QTest::newRow("largest") << std::numeric_limits<int>::max() << QString(QChar(0x60));
    }
    void transfNumToStr()
    {
        QFETCH(int, num);
        QFETCH(QString, text);
        QCOMPARE(app()->transfNumToStr(num), text);
    }

    void applicationMutex()
    {
        app()->mutexLock();
        // Tried from a pool thread, as the lock is held by this one; it must give up after 20 ms
        // and return false.
        QVERIFY(!QtConcurrent::run([this] { return app()->mutexTryLock(20); }).result());
        app()->mutexUnlock();
        QVERIFY(QtConcurrent::run([this] {
                    const bool locked = app()->mutexTryLock(1000);
                    // A mutex has to be unlocked by the thread that locked it, so this happens
                    // inside the task.
                    if (locked)
                        app()->mutexUnlock();
                    return locked;
                }).result());
        // Succeeds without waiting only if the task above really let go of the lock.
        QVERIFY(app()->mutexTryLock(0));
        app()->mutexUnlock();
    }

    void privacyFlag()
    {
        // The storage root is fresh for each run, so this is the default and not a stored answer.
        QCOMPARE(app()->isAgreeGdpr(), false);
        app()->setAgreeGdpr(true);
        QCOMPARE(app()->isAgreeGdpr(), true);
        QSettings onDisk(TolvoPathAdm::storageRoot() + "/setting.ini", QSettings::IniFormat);
        // Pins the key and its text form, which an existing settings file depends on.
        QCOMPARE(onDisk.value("Common/agreeGdpr").toString(), QString("true"));
        app()->setAgreeGdpr(false);
        QCOMPARE(app()->isAgreeGdpr(), false);
    }

    void fixedAnswers()
    {
        // A constant and not a look at the running system: it is expected here on the Unix
        // platform this test needs.
        QCOMPARE(app()->checkOs(), QString("win"));
        QCOMPARE(app()->getAppVersion(), QString("Core.1.5.20190706.48"));
        QCOMPARE(app()->Aliyun_uploadBucket(), QString("OSS:"));
        // The offscreen platform supplies a screen of its own, so the sizes are positive without a
        // display.
        QVERIFY(app()->primaryScreenWidth() > 0);
        QVERIFY(app()->primaryScreenHeight() > 0);
    }

    void messageCipher()
    {
        // Key and vector are 16 bytes each, so no length complaint or zero filling comes into
        // play.
        writeSettings("[message]\nkey=0123456789abcdef\niv=fedcba9876543210\n");
        const QString text = QString::fromUtf8(R"({"title":"request_tts","content":{"tts":"你好"}})");
        const QString cipher = app()->GDPR_Encrypt(text);
        QVERIFY(!cipher.isEmpty() && !cipher.contains("你好"));
        QCOMPARE(app()->GDPR_Decrypt(cipher), text);
    }

    void storageQueriesWithoutAClient()
    {
        // Without a client the query warns and answers false, so a caller cannot tell this from an
        // object that is absent.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Aliyun_isObjectExist.*not available"));
        QCOMPARE(app()->Aliyun_isObjectExist("abc.png"), false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Aliyun_getObjectUrl.*not available"));
        QCOMPARE(app()->Aliyun_getObjectUrl("abc.png"), QString());
    }

    // The task is done before the caller's loop starts waiting.
    void poolTaskFinishedBeforeTheWait()
    {
        bool lost = false;
        QTimer watchdog;
        // If the completion were missed, result() would wait for ever; the timer turns that into a
        // failed check after five seconds.
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&] {
            lost = true;
            QCoreApplication::exit(1); // leaves every loop of this thread
        });
        watchdog.start(5000);

        PoolTaskWait<QString> wait([] { return QStringLiteral("early"); });
        // Blocks this thread without handling events, so the task is over, and its completion not
        // yet dealt with, when result() is called.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(wait.result(), QString("early"));
        QVERIFY2(!lost, "the completion was lost");
    }

    // The caller keeps handling events while it waits: here the task can only
    // finish once a timer of the waiting thread has fired.
    void poolTaskWaitKeepsTheEventsFlowing()
    {
        QSemaphore released;
        // Fires only while this thread handles events, which during the wait means inside
        // result().
        QTimer::singleShot(20, [&] { released.release(); });
        // If result() blocked the thread, the timer could not fire, and the task would give up
        // after five seconds with false instead of hanging the run.
        PoolTaskWait<bool> wait([&] { return released.tryAcquire(1, 5000); });
        QVERIFY(wait.result());
    }
};

int main(int argc, char **argv)
{
    // Declared before the application, so it is destroyed after it and the storage outlives its
    // user.
    QTemporaryDir home;
    g_home = &home;
    // The environment has to be complete before the application is constructed: Qt picks its
    // platform plugin there, and the storage root must not fall on the user's real one.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
    qputenv("TOLVO_SETTINGS", (home.path() + "/tolvo.ini").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QDir().mkpath(home.path() + "/run");
    // QFile does not create directories, so this one has to exist before the settings file is
    // opened.
    QDir().mkpath(home.path() + "/config/tst_qtolvoctrlapp");
    QFile ini(home.path() + "/config/tst_qtolvoctrlapp/setting.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Common]\nlog=false\n") < 0)
        return 1;
    // Closed so that the content is on the disk before the application starts.
    ini.close();
    // A runtime directory is expected to be open to its owner alone; Qt complains about other
    // permissions.
    QFile(home.path() + "/run").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Becomes QCoreApplication::instance(), which the tests cast back to this type; with a plain
    // application object that cast would be invalid.
    QTolvoCtrlApp app(argc, argv);
    TstQTolvoCtrlApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtolvoctrlapp.moc"
