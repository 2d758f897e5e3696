/*
 * Puts native helpers within reach of QML scripts by adding them to the single-instance
 * application class. Q_INVOKABLE enters each helper in the meta-object, so a script calls it by
 * name and the engine converts arguments and results. The two signals with a request ID carry news
 * back to scripts. Text from a later process arrives through the base class's messageReceived
 * signal, whose signature the private slot fits.
 */
#pragma once

#include "app/QtSingleApplication.h"

#include <QMutex>

// The forward declaration is enough for the pointer that settings() returns; code that uses the
// object needs the full definition.
class CbSettings;

// The application object: one console per user, the storage tree, logging, and
// the small utilities the screens call as tolvoApp.
class QTolvoCtrlApp : public QtSingleApplication
{
    Q_OBJECT
public:
    // argc is a reference because QApplication keeps it and removes the arguments it handles
    // itself, so argc and argv must outlive this object.
    QTolvoCtrlApp(int &argc, char **argv);
    ~QTolvoCtrlApp() override;

signals:
    // The ID comes first in both signals, so a receiver can tell several requests apart.
    void onReceivedHttpMessage(QString strRequestID, QString strMessage);
    void onDownloadProgress(QString strRequestID, int progress);
    void sigResetWindowPos();

private slots:
    void onMessageReceived(QString msg);

public:
    // Time and identifiers
    Q_INVOKABLE QString timestamp();
    Q_INVOKABLE QString createUuid();
    Q_INVOKABLE QString time();
    Q_INVOKABLE QString timing(int secs);
    // A script selects between the two time() methods by argument count: with none it gets a
    // string, with one string an int.
    Q_INVOKABLE int time(QString strTime);
    Q_INVOKABLE QString displayTime(QString time);

    // Files and directories; "local path" arguments may be file:/// URLs.
    Q_INVOKABLE ulong fileSize(QString filePath);
    Q_INVOKABLE QString fileName(QString filePath);
    Q_INVOKABLE QString baseFileName(QString filePath);
    Q_INVOKABLE QString completeBaseFileName(QString filePath);
    Q_INVOKABLE QString filePath(QString path, QString name);
    Q_INVOKABLE QString path(QString filePath);
    Q_INVOKABLE QString remoteFileName(QString filePath);
    // A call with three arguments reaches this form, one with two the form below.
    Q_INVOKABLE bool copyFile(QString strFrom, QString strTo, bool replaceIfExist);
    Q_INVOKABLE bool copyFile(QString strFrom, QString strTo);
    Q_INVOKABLE bool setFileWritable(QString filePath);
    Q_INVOKABLE QString suffix(QString filePath);
    Q_INVOKABLE QString completeSuffix(QString filePath);
    Q_INVOKABLE bool fileExist(QString filePath);
    Q_INVOKABLE bool dirExist(QString dirPath);
    Q_INVOKABLE bool removeFile(QString filePath);
    Q_INVOKABLE QString canonicalFilePath(QString filePath);
    Q_INVOKABLE QString localUrlFilePath(QString filePath);
    Q_INVOKABLE QString getStringFromUrl(QString url);
    Q_INVOKABLE int imageWidth(QString strImageFile);
    Q_INVOKABLE int imageHeight(QString strImageFile);
    Q_INVOKABLE QString getLocalLanguagePath();
    Q_INVOKABLE QString getLocalMapPath();
    Q_INVOKABLE bool createDir(QString path, QString dirName);
    Q_INVOKABLE bool removeDir(QString dir);
    Q_INVOKABLE QString configFilePath();
    Q_INVOKABLE QString readFile(QString jsonFile);
    Q_INVOKABLE bool writeFile(QString filePath, QString fileContent);

    // Hashing, remote names and clouds
    Q_INVOKABLE QString md5(QString source);
    Q_INVOKABLE QString fileContentMd5(QString strFile);
    Q_INVOKABLE QString getUploadBucket(QString cloud);
    Q_INVOKABLE QString getRemoteUrl(QString strFileName, QString cloud);
    Q_INVOKABLE QString getMd5RemoteFileUrl(QString strFilePath, QString cloud);
    Q_INVOKABLE QString Qiniu_uploadBucket();
    Q_INVOKABLE QString Aliyun_uploadBucket();
    Q_INVOKABLE QString GDPR_Encrypt(QString msg);
    Q_INVOKABLE QString GDPR_Decrypt(QString encryptmsg);
    Q_INVOKABLE bool Aliyun_isObjectExist(QString obj);
    Q_INVOKABLE QString Aliyun_getObjectUrl(QString obj);

    // Screen, device, network and misc
    Q_INVOKABLE bool isOnline();
    Q_INVOKABLE void mutexLock();
    Q_INVOKABLE void mutexUnlock();
    Q_INVOKABLE bool mutexTryLock(int timeout);
    Q_INVOKABLE QString checkOs();
    Q_INVOKABLE bool hasCamera();
    Q_INVOKABLE QString getAppVersion();
    Q_INVOKABLE int getSizeOfString(QString str);
    Q_INVOKABLE QString getSubStrOfString(QString str, int size, QString ellipsis);
    Q_INVOKABLE QString getSubStrOfString(QString str, int size);
    Q_INVOKABLE QString transfNumToStr(int num);
    Q_INVOKABLE int primaryScreenWidth();
    Q_INVOKABLE int primaryScreenHeight();
    Q_INVOKABLE CbSettings *settings();
    Q_INVOKABLE bool isAgreeGdpr();
    Q_INVOKABLE void setAgreeGdpr(bool agree);

private:
    // A default QMutex is not recursive: a thread that locks it twice waits for itself, and the
    // locking thread must also unlock it.
    QMutex m_mutex;
};
