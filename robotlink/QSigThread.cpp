#include "robotlink/QSigThread.h"

#include "robotlink/SignalingSdk.h"

#include <QDebug>

QSigThread::QSigThread(SignalingSdk *sdk, QObject *parent) : QThread(parent), m_sdk(sdk)
{
    // Operations posted to the service before the thread starts wait for its loop.
    m_sdk->moveToThread(this);
}

QSigThread::~QSigThread()
{
    qDebug() << "QSigThread::~QSigThread";
}

void QSigThread::run()
{
    m_sdk->runEventLoop();
}
