#pragma once

#include <QObject>
#include <QString>

// The console's per-user directory tree and the paths of the typical-setting
// packages. Every other component asks here for the storage root.
class TolvoPathAdm : public QObject
{
    Q_OBJECT
public:
    static TolvoPathAdm *getInstance();

    // Qt's per-user application configuration location (no organisation or
    // application name is set, so it ends with the executable's base name).
    static QString storageRoot();
    // "Core-1-5": the first three dot-separated parts of the version text.
    static QString privateDirName();

    Q_INVOKABLE QString getDirTypicalSetting();
    Q_INVOKABLE QString getDirDatabase();
    Q_INVOKABLE QString getDirEditor();
    Q_INVOKABLE QString getDirLog();
    Q_INVOKABLE QString getDirTempData();
    Q_INVOKABLE QString getDirAdvertise();
    Q_INVOKABLE QString getDirTimer();
    Q_INVOKABLE QString getDirWelcomeMedia();
    Q_INVOKABLE QString getDirAdvertiseMedia(QString adName);
    Q_INVOKABLE QString getDirTimerMedia(QString timerId);
    Q_INVOKABLE QString getDirTalkMedia(QString type, QString talkName);
    Q_INVOKABLE QString adJsonFilePath(QString name);
    Q_INVOKABLE QString greetJsonFilePath(QString name);
    Q_INVOKABLE QString timerJsonFilePath(QString name);
    Q_INVOKABLE QString talkJsonFilePath(QString name);
    Q_INVOKABLE QString downloadMapJsonFilePath();
    Q_INVOKABLE bool removeDir(QString path);
    Q_INVOKABLE QString filePath(QString path, QString name);
    Q_INVOKABLE QString getPrivateDir();

private:
    TolvoPathAdm();
    QString mediaDir(const QString &middle, const QString &name);

    QString m_root;
};
