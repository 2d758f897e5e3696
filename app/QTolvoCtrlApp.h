#pragma once

#include "app/QtSingleApplication.h"

#include <QMutex>

class CbSettings;

// The application object: one console per user, the storage tree, logging, and
// the small utilities the screens call as tolvoApp.
class QTolvoCtrlApp : public QtSingleApplication
{
    Q_OBJECT
public:
    QTolvoCtrlApp(int &argc, char **argv);
    ~QTolvoCtrlApp() override;

signals:
    void onReceivedHttpMessage(QString strRequestID, QString strMessage);
    void onDownloadProgress(QString strRequestID, int progress);
    void sigResetWindowPos();

private slots:
    void onMessageReceived(QString msg);

public:
    Q_INVOKABLE QString checkOs();
    Q_INVOKABLE QString getAppVersion();
    Q_INVOKABLE CbSettings *settings();
    Q_INVOKABLE bool isAgreeGdpr();
    Q_INVOKABLE void setAgreeGdpr(bool agree);

private:
    QMutex m_mutex;
};
