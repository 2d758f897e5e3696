/*
 * Answers JSON requests, one per line, about the windows and items of the running interface.
 * startIfRequested creates the probe, serve splits the input into lines, and answer turns each
 * request into one reply object, written back in the order of the requests. Names are looked up
 * afresh by walking the object trees, so no object pointer is kept from one request to the next.
 * The work is done in the event loop of the probe's thread, which must be the GUI thread because
 * windows and items are touched.
 */
#include "TestProbe.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSet>

namespace {
// Walks depth first through visual children as well as QObject children, because in QML the two
// trees differ: an item can be shown inside one item and owned by another object. An object
// reachable both ways is visited once thanks to the seen set, which also ends any cycle.
void collect(QObject *object, const QString &name, QList<QObject *> &found, QSet<QObject *> &seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    // Testing the object before its descendants puts an outer match ahead of an inner one; "get"
    // and "eval" use the first match.
    if (object->objectName() == name)
        found << object;
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            collect(child, name, found, seen);
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        collect(window->contentItem(), name, found, seen);
    for (QObject *child : object->children())
        collect(child, name, found, seen);
}

QList<QObject *> findAll(const QString &name)
{
    QList<QObject *> found;
    // One set serves all windows, so an object reachable from two of them is listed once.
    QSet<QObject *> seen;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        collect(window, name, found, seen);
    return found;
}

bool effectivelyVisible(QQuickItem *item)
{
    if (!item->isVisible() || !item->window() || !item->window()->isVisible())
        return false;
    // isVisible() already takes hidden ancestors into account, but opacity does not: an item of
    // opacity 1 inside a parent of opacity 0 is not seen. An opacity of 0.01 still counts as
    // visible, and the position on the screen is not examined.
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (p->opacity() <= 0.0)
            return false;
    return true;
}

QJsonObject describe(QObject *object)
{
    QJsonObject out;
    out["objectName"] = object->objectName();
    out["class"] = QString::fromLatin1(object->metaObject()->className());
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        // Item geometry is in device-independent pixels, and the ratio turns it into physical
        // ones: x = 100.4 at ratio 1.5 gives 150.6, rounded to 151. An item outside any window
        // uses 1.
        const qreal ratio = item->window() ? item->window()->devicePixelRatio() : 1.0;
        const QPointF topLeft = item->mapToGlobal(QPointF(0, 0));
        out["x"] = qRound(topLeft.x() * ratio);
        out["y"] = qRound(topLeft.y() * ratio);
        out["w"] = qRound(item->width() * ratio);
        out["h"] = qRound(item->height() * ratio);
        out["visible"] = effectivelyVisible(item);
        out["enabled"] = item->isEnabled();
    } else if (auto *window = qobject_cast<QWindow *>(object)) {
        out["x"] = window->x();
        out["y"] = window->y();
        out["w"] = window->width();
        out["h"] = window->height();
        out["visible"] = window->isVisible();
        out["title"] = window->title();
    }
    return out;
}

QJsonObject error(const QString &text) { return QJsonObject { { "ok", false }, { "error", text } }; }
}

void TestProbe::startIfRequested(QObject *parent)
{
    // An unset variable and an empty one both read as an empty path, and then no probe is made.
    // Otherwise the parent owns it.
    const QString path = QString::fromLocal8Bit(qgetenv("TOLVO_TEST_PROBE"));
    if (!path.isEmpty())
        new TestProbe(path, parent);
}

TestProbe::TestProbe(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // A socket file left from an earlier run would make listen() fail.
    QLocalServer::removeServer(socketPath);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        qWarning() << "TestProbe::TestProbe" << "cannot listen on" << socketPath;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TestProbe::serve(QLocalSocket *socket)
{
    // Several requests may arrive in one read, so the loop takes each complete line; a partial
    // line stays buffered until more data comes.
    while (socket->canReadLine()) {
        // Text that is not a JSON object becomes an empty object, whose empty "cmd" ends in the
        // "unknown command" reply, so the sender still gets one line back.
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
    }
    socket->flush();
}

QJsonObject TestProbe::answer(const QJsonObject &request)
{
    const QString cmd = request["cmd"].toString();
    if (cmd == "windows") {
        QJsonArray windows;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            windows << describe(window);
        return { { "ok", true }, { "windows", windows } };
    }
    // No match is a valid result here, an empty list with ok set to true, whereas "get" and "eval"
    // report an unknown name as an error.
    if (cmd == "find") {
        QJsonArray items;
        for (QObject *object : findAll(request["name"].toString()))
            items << describe(object);
        return { { "ok", true }, { "items", items } };
    }
    if (cmd == "get") {
        const QList<QObject *> objects = findAll(request["name"].toString());
        if (objects.isEmpty())
            return error("no object named " + request["name"].toString());
        const QVariant value = objects.first()->property(request["property"].toString().toUtf8());
        if (!value.isValid())
            return error("no property " + request["property"].toString());
        QVariant plain = value;
        // A QML "var" property can hand out its value wrapped in a QJSValue; unwrapping it gives
        // the plain list, map or number that the JSON conversion understands.
        if (plain.userType() == qMetaTypeId<QJSValue>())
            plain = plain.value<QJSValue>().toVariant();
        return { { "ok", true }, { "value", QJsonValue::fromVariant(plain) } };
    }
    if (cmd == "grab") {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(window);
            if (!quick || !quick->isVisible())
                continue;
            // Without a name the first visible Quick window is taken. A name that fits none of
            // them ends in the "no visible window" error.
            if (request.contains("name") && quick->objectName() != request["name"].toString())
                continue;
            // The size in the reply is that of the image, so on a scaled screen it counts physical
            // pixels.
            const QImage image = quick->grabWindow();
            if (image.save(request["path"].toString(), "PNG"))
                return { { "ok", true }, { "w", image.width() }, { "h", image.height() } };
            return error("cannot write " + request["path"].toString());
        }
        return error("no visible window");
    }
    // A script expression in the scope of the object named "name" (as its own
    // bindings would see it), or of the first window made by QML: lets a test
    // read interface state, build a test window or act as a screen would.
    if (cmd == "eval") {
        QObject *scope = nullptr;
        if (request.contains("name")) {
            const QList<QObject *> objects = findAll(request["name"].toString());
            if (objects.isEmpty())
                return error("no object named " + request["name"].toString());
            scope = objects.first();
        } else {
            // Windows made in C++ have no QML context and are passed over.
            for (QWindow *window : QGuiApplication::topLevelWindows())
                if (qmlContext(window)) {
                    scope = window;
                    break;
                }
        }
        // An object found by name may also lack a context; both cases meet in the error below.
        QQmlContext *context = scope ? qmlContext(scope) : nullptr;
        if (!context)
            return error("no QML context to evaluate in");
        QQmlExpression expression(context, scope, request["expr"].toString());
        // The expression really runs, so assignments and calls in it change the interface.
        // hasError() is meaningful only after this call.
        QVariant value = expression.evaluate();
        if (expression.hasError())
            return error(expression.error().toString());
        if (value.userType() == qMetaTypeId<QJSValue>())
            value = value.value<QJSValue>().toVariant();
        // JSON cannot hold an object pointer, so its objectName stands in for it, empty for an
        // unnamed object. This comes after the unwrapping above, since a script value may itself
        // hold an object.
        if (value.canConvert<QObject *>() && value.value<QObject *>())
            value = value.value<QObject *>()->objectName();
        return { { "ok", true }, { "value", QJsonValue::fromVariant(value) } };
    }
    return error("unknown command " + cmd);
}
