#pragma once

#include <QJsonObject>
#include <QObject>
#include <QTcpServer>

class Fleet;
class QTcpSocket;

// JSON over HTTP on the loopback interface, for tests and demos:
//   GET  /robots                    every robot and its state
//   GET  /robots/SN                 one robot
//   GET  /robots/SN/received        what the robot received (passwords masked)
//   POST /robots/SN/offline         switch it off (leaves the room, logs out)
//   POST /robots/SN/online          switch it on
//   POST /robots/SN/status          {"code": "19"}; "" or "1" for idle
//   POST /robots/SN/lock            {"by": "PC_..."}: held by a console the lab pretends
//   POST /robots/SN/unlock          release the lock, whoever holds it
//   POST /robots/SN/battery         {"level": 8}
//   POST /robots/SN/bound           {"bound": false}
//   GET  /violations                {"count": n, "recent": [...]}
//   POST /quit                      stop the lab as on SIGTERM
class ControlServer : public QObject
{
    Q_OBJECT
public:
    ControlServer(Fleet *fleet, QObject *parent = nullptr);

    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }

signals:
    void quitRequested();

private:
    struct Answer
    {
        int status = 200;
        QJsonValue body;
    };

    void onConnection();
    void onReadable(QTcpSocket *socket);
    Answer answer(const QByteArray &method, const QString &path, const QByteArray &body);
    Answer robotCommand(const QString &sn, const QString &command, const QJsonObject &args);

    Fleet *const m_fleet;
    QTcpServer m_server;
};
