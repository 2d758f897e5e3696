/*
 * Lets local clients inspect and steer the simulated robots with JSON over HTTP. onReadable()
 * gathers bytes until a whole request is there, answer() finds the resource, and robotCommand()
 * carries out a command on one robot. Each of these paths ends in an Answer with a status and a
 * JSON body, failures carrying an "error" text. A connection serves one request and is then
 * closed. The fleet is not owned and must outlive the server's use of it.
 */
#include "fleetlab/ControlServer.h"

#include "fleetlab/Fleet.h"
#include "fleetlab/SimulatedRobot.h"
#include "fleetlab/ViolationLog.h"
#include "fleetlab/XmppLink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

namespace {
// Counts the request line, headers and body together.
constexpr int maxRequestBytes = 64 * 1024;

QJsonObject error(const QString &text)
{
    return QJsonObject{{QStringLiteral("error"), text}};
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    default: return "Error";
    }
}
} // namespace

ControlServer::ControlServer(Fleet *fleet, QObject *parent) : QObject(parent), m_fleet(fleet)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ControlServer::onConnection);
}

bool ControlServer::listen(quint16 port, QString *errorText)
{
    // Loopback only: the control interface has no access control of its own.
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    *errorText = m_server.errorString();
    return false;
}

void ControlServer::onConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // Sockets would otherwise stay until the server itself is destroyed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ControlServer::onReadable(QTcpSocket *socket)
{
    // Bytes that arrive after the answer are ignored, so a second request on the connection is not
    // served.
    if (socket->property("answered").toBool())
        return;
    // TCP may split a request at any byte, so the part kept from earlier calls is put in front of
    // the new one.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    Answer result;
    QByteArray method;
    QString path;
    QByteArray body;
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    // Checked before the parsing, so neither endless headers nor a large announced body can grow
    // the buffer without limit. A Content-Length of 100000 is refused once more than 65536 bytes
    // have come in.
    if (buffer.size() > maxRequestBytes) {
        result = Answer{413, error(QStringLiteral("request too large"))};
    } else if (headerEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    } else {
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        int length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            // Lines were split at the line feed; trimming removes the carriage return left at the
            // end. Header names are compared in lower case because HTTP ignores their case, and 15
            // is the length of "content-length:".
            const QByteArray line = lines[i].trimmed();
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 80 and a body of 12 bytes, the
        // request is whole at 96.
        if (buffer.size() < headerEnd + 4 + length) {
            socket->setProperty("buffer", buffer);
            return;
        }
        method = requestLine.value(0);
        // Taking only the path drops a query, so "/robots?x=1" is served as "/robots".
        path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
        body = buffer.mid(headerEnd + 4, length);
        // A request line has three parts, as in "GET /robots HTTP/1.1".
        result = requestLine.size() == 3 ? answer(method, path, body) : Answer{400, error(QStringLiteral("bad request line"))};
    }
    socket->setProperty("answered", true);
    const QByteArray json =
        result.body.isArray() ? QJsonDocument(result.body.toArray()).toJson(QJsonDocument::Compact)
                              : QJsonDocument(result.body.toObject()).toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 " + QByteArray::number(result.status) + ' ' + reason(result.status) + "\r\n"
                  "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size())
                  + "\r\nConnection: close\r\n\r\n" + json);
    // Closes only after the bytes just written have been sent.
    socket->disconnectFromHost();
    // Emitted after the answer has been handed to the socket, so the client's reply is under way
    // before the shutdown starts. A request refused as too large leaves path and method empty and
    // cannot get here.
    if (path == QLatin1String("/quit") && method == "POST" && result.status == 200)
        emit quitRequested();
}

ControlServer::Answer ControlServer::answer(const QByteArray &method, const QString &path, const QByteArray &body)
{
    if (path == QLatin1String("/robots") && method == "GET") {
        QJsonArray list;
        for (SimulatedRobot *robot : m_fleet->robots())
            list.append(robot->describe());
        return Answer{200, list};
    }
    if (path == QLatin1String("/violations") && method == "GET") {
        return Answer{200, QJsonObject{{QStringLiteral("count"), m_fleet->violations()->count()},
                                       {QStringLiteral("recent"), m_fleet->violations()->recent()}}};
    }
    if (path == QLatin1String("/quit"))
        return method == "POST" ? Answer{200, QJsonObject{{QStringLiteral("ok"), true}}}
                                : Answer{405, error(QStringLiteral("use POST"))};

    // "/robots/SN/lock" captures "SN" and "lock"; "/robots/SN" leaves the command empty, which for
    // GET means the robot itself.
    static const QRegularExpression robotPath(QStringLiteral("^/robots/([^/]+)(?:/([a-z_]+))?$"));
    const QRegularExpressionMatch m = robotPath.match(path);
    if (!m.hasMatch())
        return Answer{404, error(QStringLiteral("no such resource: ") + path)};
    const QString sn = m.captured(1);
    const QString command = m.captured(2);
    SimulatedRobot *robot = m_fleet->robot(sn);
    if (!robot)
        return Answer{404, error(QStringLiteral("no robot ") + sn)};
    if (method == "GET") {
        if (command.isEmpty())
            return Answer{200, robot->describe()};
        if (command == QLatin1String("received"))
            return Answer{200, robot->received()};
        return Answer{404, error(QStringLiteral("no such resource: ") + path)};
    }
    if (method != "POST")
        return Answer{405, error(QStringLiteral("use GET or POST"))};
    QJsonObject args;
    // An empty body counts as no arguments, which suits commands such as "online". Malformed JSON
    // gives a document that is not an object and ends in 400.
    if (!body.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (!doc.isObject())
            return Answer{400, error(QStringLiteral("the body must be a JSON object"))};
        args = doc.object();
    }
    return robotCommand(sn, command, args);
}

ControlServer::Answer ControlServer::robotCommand(const QString &sn, const QString &command, const QJsonObject &args)
{
    // Used without a null check: answer() has already refused serial numbers the fleet does not
    // know.
    SimulatedRobot *robot = m_fleet->robot(sn);
    if (command == QLatin1String("offline")) {
        robot->switchOff();
    } else if (command == QLatin1String("online")) {
        robot->switchOn();
    } else if (command == QLatin1String("status")) {
        const QJsonValue code = args.value(QStringLiteral("code"));
        // The JSON number 19 is refused; the code has to come as the text "19".
        if (!code.isString())
            return Answer{400, error(QStringLiteral("\"code\" must be a text such as \"19\""))};
        robot->setStatusCode(code.toString());
    } else if (command == QLatin1String("lock")) {
        // A missing "by", or one that is not text, gets a made-up console name. Only an explicit
        // empty text reaches the refusal below.
        const QString by = args.value(QStringLiteral("by")).toString(QStringLiteral("PC_") + XmppLink::newId());
        if (by.isEmpty())
            return Answer{400, error(QStringLiteral("\"by\" must name a console account"))};
        robot->lock(by, true);
    } else if (command == QLatin1String("unlock")) {
        robot->releaseLock(QStringLiteral("unlocked through the control interface"));
    } else if (command == QLatin1String("battery")) {
        // A missing level, or one given as text such as "8", becomes -1 and fails the range check.
        const int level = args.value(QStringLiteral("level")).toInt(-1);
        if (level < 0 || level > 100)
            return Answer{400, error(QStringLiteral("\"level\" must be a number from 0 to 100"))};
        robot->state().batteryLevel = level;
        // The level was written straight into the state, so the change has to be announced here.
        robot->notifyStateChanged();
    } else if (command == QLatin1String("bound")) {
        // Without this check toBool() would read a missing value as false and unbind the robot.
        if (!args.value(QStringLiteral("bound")).isBool())
            return Answer{400, error(QStringLiteral("\"bound\" must be true or false"))};
        robot->setBound(args.value(QStringLiteral("bound")).toBool());
    } else {
        return Answer{404, error(QStringLiteral("no command ") + command)};
    }
    // Described after the command, so the client sees its effect.
    return Answer{200, robot->describe()};
}
