#pragma once

#include <QThread>

class SignalingSdk;

// The thread of the messaging service: the service object lives here and its
// event loop runs here; the thread ends when that loop returns.
class QSigThread : public QThread
{
    Q_OBJECT
public:
    QSigThread(SignalingSdk *sdk, QObject *parent);
    ~QSigThread() override;

protected:
    void run() override;

private:
    SignalingSdk *const m_sdk;
};
