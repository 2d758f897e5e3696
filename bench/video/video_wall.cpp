// The console's side of the video benchmark: the call engine in a channel
// with lab robots, each robot's stream in one of nine 640x360 AVideoWidget
// items of one 1920x1080 window, as the central-control video wall shows
// them. Prints, as "key value" lines: the pictures drawn per second over the
// measuring time and, for the first robot's stream, the glass-to-glass delay
// (the time code drawn into the lab's pattern, read back from the window's
// framebuffer just before each swap, against the same monotonic clock).
// With --no-window the items are in no window: the pictures are delivered
// and copied but never drawn, which leaves the cost of the media alone.
//   tolvo-bench-video-wall --channel NAME --uid FIRST [--count 9] [--warmup 5] [--seconds 20] [--no-window]
// The installation settings come from TOLVO_SETTINGS as for the console.
#include "fleetlab/video/LabTestPattern.h"
#include "video/AVideoWidget.h"
#include "video/AgoraRtcEngine.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {
class CountingVideoWidget : public AVideoWidget
{
public:
    using AVideoWidget::AVideoWidget;
    void paint(QPainter *painter) override
    {
        AVideoWidget::paint(painter);
        ++paints;
    }
    std::atomic<int> paints { 0 };
};

// Reads the first tile's time code from the finished frame, before the swap.
class DelayProbe
{
public:
    void sample(QQuickWindow *window, int tileHeight)
    {
        QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
        const int width = LabTestPattern::kWidth;
        std::vector<uchar> rgba(static_cast<size_t>(width) * 4);
        const int y = window->height() - 1 - LabTestPattern::codeRow(tileHeight);
        gl->glReadPixels(0, y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<QRgb> row(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qRgb(rgba[size_t(x) * 4], rgba[size_t(x) * 4 + 1], rgba[size_t(x) * 4 + 2]);
        uint32_t code = 0;
        if (!LabTestPattern::readTimeCodeRow(row.data(), width, &code) || code == m_lastCode)
            return;
        m_lastCode = code;
        const uint32_t now = LabTestPattern::nowMs();
        QMutexLocker lock(&m_lock);
        if (m_recording)
            m_delays.push_back(int(now - code));
    }
    void record(bool on)
    {
        QMutexLocker lock(&m_lock);
        m_recording = on;
    }
    std::vector<int> delays()
    {
        QMutexLocker lock(&m_lock);
        return m_delays;
    }

private:
    QMutex m_lock;
    bool m_recording = false;
    uint32_t m_lastCode = 0;
    std::vector<int> m_delays;
};

int percentile(std::vector<int> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "channel", "video channel", "name" });
    parser.addOption({ "uid", "first robot's uid", "uid" });
    parser.addOption({ "count", "robots", "count", "9" });
    parser.addOption({ "warmup", "seconds before measuring", "seconds", "5" });
    parser.addOption({ "seconds", "measuring time", "seconds", "20" });
    parser.addOption({ "no-window", "deliver the pictures without drawing them" });
    parser.process(app);
    const QString channel = parser.value("channel");
    const unsigned int firstUid = parser.value("uid").toUInt();
    const int count = std::clamp(parser.value("count").toInt(), 1, 9);
    const int warmupMs = parser.value("warmup").toInt() * 1000;
    const int measureMs = parser.value("seconds").toInt() * 1000;
    const bool drawn = !parser.isSet("no-window");
    QTextStream out(stdout);

    QQuickView view;
    view.resize(1920, 1080);
    view.setColor(Qt::black);
    std::vector<CountingVideoWidget *> tiles;
    std::atomic<int> deliveries { 0 };
    for (int i = 0; i < count; ++i) {
        auto *tile = new CountingVideoWidget(drawn ? view.contentItem() : nullptr);
        QObject::connect(tile, &AVideoWidget::frameDelivered, tile, [&] { ++deliveries; }, Qt::DirectConnection);
        tile->setPosition(QPointF(640 * (i % 3), 360 * (i / 3)));
        tile->setSize(QSizeF(640, 360));
        tiles.push_back(tile);
    }
    DelayProbe delay;
    QObject::connect(&view, &QQuickWindow::afterRendering, &view, [&] { delay.sample(&view, 360); },
                     Qt::DirectConnection);
    std::atomic<int> swaps { 0 };
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { ++swaps; }, Qt::DirectConnection);
    if (drawn)
        view.show();

    auto *engine = new AgoraRtcEngine;
    int bound = 0;
    QObject::connect(engine, &AgoraRtcEngine::firstRemoteVideoDecoded, &app, [&](uint uid, int, int, int) {
        const int index = int(uid - firstUid);
        if (index < 0 || index >= count)
            return;
        engine->setupRemoteVideo(uid, tiles[size_t(index)]);
        ++bound;
        out << "bound " << uid << Qt::endl;
    });
    QObject::connect(engine, &AgoraRtcEngine::error, &app, [&](int code, const QString &message) {
        out << "error " << code << " " << message << Qt::endl;
    });
    engine->muteLocalVideoStream(true);
    if (engine->joinChannel(channel) != 0) {
        out << "error joining" << Qt::endl;
        return 1;
    }

    int paintsAtStart = 0, swapsAtStart = 0, deliveriesAtStart = 0;
    QElapsedTimer measuring;
    auto totalPaints = [&] {
        int sum = 0;
        for (CountingVideoWidget *tile : tiles)
            sum += tile->paints;
        return sum;
    };
    QTimer waitForTiles;
    waitForTiles.setInterval(100);
    QObject::connect(&waitForTiles, &QTimer::timeout, &app, [&] {
        if (bound < count)
            return;
        waitForTiles.stop();
        out << "streams " << count << Qt::endl;
        QTimer::singleShot(warmupMs, &app, [&] {
            paintsAtStart = totalPaints();
            swapsAtStart = swaps;
            deliveriesAtStart = deliveries;
            delay.record(true);
            measuring.start();
            out << "measuring" << Qt::endl;
            QTimer::singleShot(measureMs, &app, [&] {
                delay.record(false);
                const double seconds = measuring.elapsed() / 1000.0;
                const std::vector<int> delays = delay.delays();
                out << "pictures_delivered_per_second " << (deliveries - deliveriesAtStart) / seconds << Qt::endl;
                out << "pictures_drawn_per_second " << (totalPaints() - paintsAtStart) / seconds << Qt::endl;
                out << "window_frames_per_second " << (swaps - swapsAtStart) / seconds << Qt::endl;
                out << "delay_samples " << delays.size() << Qt::endl;
                out << "delay_median_ms " << percentile(delays, 0.5) << Qt::endl;
                out << "delay_p95_ms " << percentile(delays, 0.95) << Qt::endl;
                out << "delay_max_ms " << percentile(delays, 1.0) << Qt::endl;
                out << "done" << Qt::endl;
                app.quit();
            });
        });
    });
    waitForTiles.start();
    const int code = app.exec();
    engine->leaveChannel();
    return code;
}
