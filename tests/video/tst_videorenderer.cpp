// The video element and its OpenGL renderer: the vertex table that fits and
// turns the picture, and pictures drawn into a real window (under Xvfb with
// Mesa) and read back: orientation, the mirrored local picture, row-by-row
// upload, cropping, a change of size, and invalidation.
#include "video/AVideoWidget.h"
#include "video/VideoRenderImpl.h"
#include "video/VideoRendererOpenGL.h"
#include "video/webrtc/I420Frame.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Tests the renderer in two ways: the vertex arithmetic alone, on plain arrays, and the whole path
// on screen. For the second, stage() opens a window with a video element and a renderer bound to
// it, a Picture is painted from a colour function and wrapped as a frame, and show() delivers that
// frame and grabs the window. The tests then compare single pixels with the RGB form of the
// painted colours. The stage has to exist before a frame can be shown, and a null stage or image
// means that this setup or the delivery failed.
struct Yuv
{
    unsigned char y, u, v;
};
// Limited-range values, where luma runs from 16 for black to 235 for white and a chroma of 128 is
// neutral. Grey follows from this: (126 - 16) * 255 / 219 is about 128, the value of kRgbGrey.
const Yuv kRed { 81, 90, 240 };
const Yuv kGreen { 145, 54, 34 };
const Yuv kBlue { 41, 240, 110 };
const Yuv kWhite { 235, 128, 128 };
const Yuv kBlack { 16, 128, 128 };
const Yuv kGrey { 126, 128, 128 };

// An I420 picture whose strides may exceed its width; the padding is filled
// with white, so an upload that ignores the stride shows it.
class Picture
{
public:
    Picture(int width, int height, int lumaStride = 0, int chromaStride = 0)
        : m_width(width)
        , m_height(height)
    {
        m_strides[0] = lumaStride ? lumaStride : width;
        m_strides[1] = m_strides[2] = chromaStride ? chromaStride : width / 2;
        // The strides must be set by now, because they give the plane sizes. An odd height rounds
        // the chroma rows up, so the last luma row has chroma too.
        for (int p = 0; p < 3; ++p)
            m_planes[p].assign(size_t(m_strides[p] * rows(p)), p == 0 ? 235 : 128);
    }
    template<typename Colour>
    Picture &paint(Colour colourAt)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const Yuv c = colourAt(x, y);
                m_planes[0][size_t(y * m_strides[0] + x)] = c.y;
                // One chroma sample covers 2 by 2 pixels and takes the colour of the top left one.
                // The last condition matters for odd widths: with 7 columns, x = 6 would give
                // chroma column 3, while the default stride has room for columns 0 to 2.
                if (x % 2 == 0 && y % 2 == 0 && x / 2 < m_width / 2) {
                    m_planes[1][size_t(y / 2 * m_strides[1] + x / 2)] = c.u;
                    m_planes[2][size_t(y / 2 * m_strides[2] + x / 2)] = c.v;
                }
            }
        return *this;
    }
    // The frame is built from pointers into this object's planes. In show(*s, quadrants(w,
    // h).frame()) the temporary Picture lives until the whole expression ends, so the planes stay
    // valid during the delivery.
    rtc::I420Frame frame() const
    {
        const unsigned char *planes[3] = { m_planes[0].data(), m_planes[1].data(), m_planes[2].data() };
        return rtc::I420Frame(m_width, m_height, planes, m_strides, 0);
    }

private:
    int rows(int plane) const { return plane == 0 ? m_height : (m_height + 1) / 2; }
    int m_width, m_height;
    int m_strides[3];
    std::vector<unsigned char> m_planes[3];
};

Picture quadrants(int width, int height)
{
    Picture picture(width, height);
    picture.paint([&](int x, int y) {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
    return picture;
}

class RecordingCallback : public rtc::IExternalVideoRenderCallback
{
public:
    void onViewSizeChanged(int width, int height) override { size = QSize(width, height); }
    void onViewDestroyed() override { destroyed = true; }
    QSize size;
    bool destroyed = false;
};

// The tolerance applies to each channel and leaves room for rounding in the colour conversion. It
// is still far too small to confuse the test colours: grey and red are at least 127 apart in every
// channel.
bool near(QRgb pixel, QRgb expected, int tolerance = 40)
{
    return qAbs(qRed(pixel) - qRed(expected)) <= tolerance && qAbs(qGreen(pixel) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

QString describe(QRgb pixel) { return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)); }

const QRgb kRgbRed = qRgb(255, 0, 0), kRgbGreen = qRgb(0, 255, 0), kRgbBlue = qRgb(0, 0, 255),
           kRgbWhite = qRgb(255, 255, 255), kRgbBlack = qRgb(0, 0, 0), kRgbGrey = qRgb(128, 128, 128);
}

class VideoRendererTest : public QObject
{
    Q_OBJECT
private slots:
    void vertexTable_data();
    void vertexTable();

    void remotePictureIsUpright();
    void localPictureIsMirrored();
    void paddedRowsUploadWithoutShear();
    void oddWidthUploadsWithoutShear();
    void pictureIsCroppedToFill_data();
    void pictureIsCroppedToFill();
    void sizeChangeReallocatesTextures();
    void invalidatedElementDropsFrames();

private:
    // The order of the members matters, as they are destroyed from last to first: the renderer
    // goes before the callback it was given and before the view, whose content item owns the
    // widget.
    struct Stage
    {
        std::unique_ptr<QQuickView> view;
        AVideoWidget *widget = nullptr;
        RecordingCallback callback;
        std::unique_ptr<VideoRenderImpl> render;
    };
    std::unique_ptr<Stage> stage(int width, int height, bool localVideo = false);
    QImage show(Stage &stage, const rtc::IVideoFrame &frame);
};

void VideoRendererTest::vertexTable_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored"); // left greater than right
    QTest::addColumn<QSize>("texture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QVector<float>>("expected"); // x, y, u, v of vertices 0 to 3

    using V = QVector<float>;
    const float k = 4.0f / 3.0f;
    QTest::newRow("same shape, remote") << 0 << true << QSize(640, 360) << QSize(640, 360)
                                        << V { -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1 };
    QTest::newRow("same shape, local") << 0 << false << QSize(640, 360) << QSize(640, 360)
                                       << V { -1, -1, 1, 0, 1, -1, 0, 0, 1, 1, 0, 1, -1, 1, 1, 1 };
    // Scaled to the full width of 640 the picture is 480 high in a view of 360, so y reaches 480 /
    // 360 = 4/3 and the parts beyond -1 and 1 are clipped.
    QTest::newRow("4:3 in 16:9 crops top and bottom") << 0 << true << QSize(640, 480) << QSize(640, 360)
                                                      << V { -1, -k, 0, 0, 1, -k, 1, 0, 1, k, 1, 1, -1, k, 0, 1 };
    QTest::newRow("16:9 in 4:3 crops left and right") << 0 << true << QSize(640, 360) << QSize(640, 480)
                                                      << V { -k, -1, 0, 0, k, -1, 1, 0, k, 1, 1, 1, -k, 1, 0, 1 };
    QTest::newRow("90 degrees turns the texture") << 90 << true << QSize(640, 360) << QSize(360, 640)
                                                  << V { -1, -1, 0, 1, 1, -1, 0, 0, 1, 1, 1, 0, -1, 1, 1, 1 };
    QTest::newRow("-90 is 270") << -90 << true << QSize(640, 360) << QSize(360, 640)
                                << V { -1, -1, 0, 1, 1, -1, 0, 0, 1, 1, 1, 0, -1, 1, 1, 1 };
    QTest::newRow("180 degrees, remote") << 180 << true << QSize(640, 360) << QSize(640, 360)
                                         << V { -1, -1, 1, 1, 1, -1, 0, 1, 1, 1, 0, 0, -1, 1, 1, 0 };
    QTest::newRow("180 degrees, local") << 180 << false << QSize(640, 360) << QSize(640, 360)
                                        << V { -1, -1, 0, 1, 1, -1, 1, 1, 1, 1, 1, 0, -1, 1, 0, 0 };
    QTest::newRow("no texture yet counts as 640x360") << 0 << true << QSize(-1, -1) << QSize(320, 240)
                                                      << V { -k, -1, 0, 0, k, -1, 1, 0, k, 1, 1, 1, -k, 1, 0, 1 };
    // No scale can be worked out for an empty view, so x, y and z keep what the array held before,
    // while the texture coordinates are still written.
    QTest::newRow("empty view keeps the positions") << 0 << true << QSize(640, 480) << QSize(0, 0)
                                                    << V { -1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1 };
}

void VideoRendererTest::vertexTable()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);
    QFETCH(QSize, texture);
    QFETCH(QSize, view);
    QFETCH(QVector<float>, expected);

    float vertices[VideoRendererOpenGL::kVertexFloats] = {
        -1, -1, 0, 1, 0, 1, -1, 0, 0, 0, 1, 1, 0, 0, 1, -1, 1, 0, 1, 1,
    };
    // In spite of the column's name, true is the upright remote case: at 0 degrees the left
    // vertices take the value of right, here 0, so u grows from left to right on screen. False
    // swaps the two and shows the picture mirrored.
    const float left = mirrored ? 1.0f : 0.0f;
    const float right = mirrored ? 0.0f : 1.0f;
    VideoRendererOpenGL::computeVertices(vertices, rotation, 0.5f, left, 0.0f, right, 1.0f, texture.width(),
                                         texture.height(), view.width(), view.height());
    const bool keptPositions = view.isEmpty();
    for (int i = 0; i < 4; ++i) {
        // The table under test has five floats per vertex and the expected one four, as it leaves
        // out z; hence the different index steps.
        QVERIFY2(qAbs(vertices[i * 5] - expected[i * 4]) < 1e-3, qPrintable(QString("x of vertex %1").arg(i)));
        QVERIFY2(qAbs(vertices[i * 5 + 1] - expected[i * 4 + 1]) < 1e-3, qPrintable(QString("y of vertex %1").arg(i)));
        QCOMPARE(vertices[i * 5 + 2], keptPositions ? 0.0f : 0.5f);
        QCOMPARE(vertices[i * 5 + 3], expected[i * 4 + 2]);
        QCOMPARE(vertices[i * 5 + 4], expected[i * 4 + 3]);
    }
}

std::unique_ptr<VideoRendererTest::Stage> VideoRendererTest::stage(int width, int height, bool localVideo)
{
    auto s = std::make_unique<Stage>();
    s->view = std::make_unique<QQuickView>();
    s->view->setResizeMode(QQuickView::SizeRootObjectToView);
    s->view->resize(width, height);
    s->widget = new AVideoWidget(s->view->contentItem());
    s->widget->setSize(QSizeF(width, height));
    s->widget->setLocalVideo(localVideo);
    s->view->show();
    if (!QTest::qWaitForWindowExposed(s->view.get()))
        return nullptr;
    // The context takes raw addresses inside the Stage. They stay good when the Stage is returned,
    // because it lives on the heap and only the pointer to it moves.
    rtc::ExternalVideoRenderContext context;
    context.renderCallback = &s->callback;
    context.view = s->widget;
    s->render = std::make_unique<VideoRenderImpl>(context, s->widget);
    return s;
}

QImage VideoRendererTest::show(Stage &stage, const rtc::IVideoFrame &frame)
{
    if (stage.render->deliverFrame(frame, 0, false) != 0)
        return QImage();
    // Runs the event loop for a moment, so that the element can react to the new frame before the
    // window is grabbed.
    QTest::qWait(50);
    return stage.view->grabWindow().convertToFormat(QImage::Format_RGB32);
}

void VideoRendererTest::remotePictureIsUpright()
{
    auto s = stage(320, 180);
    QVERIFY(s);
    const QImage image = show(*s, quadrants(320, 180).frame());
    QVERIFY(!image.isNull());
    // The sample points are the centres of the four quadrants. As each has its own colour, a flip
    // in either direction or a half turn puts a wrong colour at every one of them.
    QVERIFY2(near(image.pixel(80, 45), kRgbRed), qPrintable(describe(image.pixel(80, 45))));
    QVERIFY2(near(image.pixel(240, 45), kRgbGreen), qPrintable(describe(image.pixel(240, 45))));
    QVERIFY2(near(image.pixel(80, 135), kRgbBlue), qPrintable(describe(image.pixel(80, 135))));
    QVERIFY2(near(image.pixel(240, 135), kRgbWhite), qPrintable(describe(image.pixel(240, 135))));
}

void VideoRendererTest::localPictureIsMirrored()
{
    auto s = stage(320, 180, true);
    QVERIFY(s);
    const QImage image = show(*s, quadrants(320, 180).frame());
    QVERIFY(near(image.pixel(80, 45), kRgbGreen));
    QVERIFY(near(image.pixel(240, 45), kRgbRed));
    QVERIFY(near(image.pixel(80, 135), kRgbWhite));
    QVERIFY(near(image.pixel(240, 135), kRgbBlue));
}

void VideoRendererTest::paddedRowsUploadWithoutShear()
{
    auto s = stage(320, 180);
    QVERIFY(s);
    // Each luma row has 64 bytes of padding. If the stride were ignored, row 5 would start at byte
    // 5 * 320 = 1600, which is column 64 of row 4, and the pixel at 120 would come from column
    // 184, outside the stripe.
    Picture picture(320, 180, 384, 192);
    picture.paint([](int x, int) { return x >= 100 && x < 140 ? kWhite : kBlack; });
    const QImage image = show(*s, picture.frame());
    for (int y : { 5, 60, 120, 175 }) {
        QVERIFY2(near(image.pixel(120, y), kRgbWhite), qPrintable(QString("stripe at row %1").arg(y)));
        QVERIFY2(near(image.pixel(60, y), kRgbBlack), qPrintable(QString("left of the stripe at row %1").arg(y)));
        QVERIFY2(near(image.pixel(200, y), kRgbBlack), qPrintable(QString("right of the stripe at row %1").arg(y)));
    }
}

void VideoRendererTest::oddWidthUploadsWithoutShear()
{
    // Chroma rows of 159 bytes: read with a 4-byte row alignment they would
    // slide by one byte per row.
    auto s = stage(318, 180);
    QVERIFY(s);
    Picture picture(318, 180);
    // The colours meet inside a chroma block, whose sample is red from x = 158, so the checks keep
    // well away from that edge.
    picture.paint([](int x, int) { return x < 159 ? kRed : kBlue; });
    const QImage image = show(*s, picture.frame());
    for (int y : { 5, 90, 175 }) {
        QVERIFY2(near(image.pixel(120, y), kRgbRed), qPrintable(QString("row %1: %2").arg(y).arg(describe(image.pixel(120, y)))));
        QVERIFY2(near(image.pixel(200, y), kRgbBlue), qPrintable(QString("row %1: %2").arg(y).arg(describe(image.pixel(200, y)))));
    }
}

void VideoRendererTest::pictureIsCroppedToFill_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("element");
    QTest::newRow("4:3 picture in a 16:9 element") << QSize(320, 240) << QSize(320, 180);
    QTest::newRow("16:9 picture in a 4:3 element") << QSize(320, 180) << QSize(240, 180);
}

void VideoRendererTest::pictureIsCroppedToFill()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, element);
    auto s = stage(element.width(), element.height());
    QVERIFY(s);
    // A red border a little narrower than what the crop removes.
    const bool tall = frame.height() * element.width() > element.height() * frame.width();
    // For 320x240 in 320x180 the crop takes (240 - 180) / 2 = 30 rows from each end and the band
    // is 26 wide. The 4 pixels left over keep filtering and shared chroma from carrying red into
    // the visible edge.
    const int band = tall ? (frame.height() - frame.width() * element.height() / element.width()) / 2 - 4
                          : (frame.width() - frame.height() * element.width() / element.height()) / 2 - 4;
    Picture picture(frame.width(), frame.height());
    picture.paint([&](int x, int y) {
        const int edge = tall ? std::min(y, frame.height() - 1 - y) : std::min(x, frame.width() - 1 - x);
        return edge < band ? kRed : kGrey;
    });
    const QImage image = show(*s, picture.frame());
    const int w = element.width(), h = element.height();
    for (const QPoint p : { QPoint(w / 2, 1), QPoint(w / 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, h / 2) })
        QVERIFY2(near(image.pixel(p), kRgbGrey), qPrintable(QString("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(describe(image.pixel(p)))));
}

void VideoRendererTest::sizeChangeReallocatesTextures()
{
    auto s = stage(320, 180);
    QVERIFY(s);
    QVERIFY(!show(*s, quadrants(640, 360).frame()).isNull());
    // Uses the same stage again, so the renderer already has textures for 640x360. Both sizes are
    // 16:9 like the element, so nothing is cropped and the quadrant centres stay where they were.
    const QImage image = show(*s, quadrants(1280, 720).frame());
    QVERIFY(near(image.pixel(80, 45), kRgbRed));
    QVERIFY(near(image.pixel(240, 45), kRgbGreen));
    QVERIFY(near(image.pixel(80, 135), kRgbBlue));
    QVERIFY(near(image.pixel(240, 135), kRgbWhite));
}

void VideoRendererTest::invalidatedElementDropsFrames()
{
    auto s = stage(160, 90);
    QVERIFY(s);
    QVERIFY(!show(*s, quadrants(160, 90).frame()).isNull());
    s->widget->setSize(QSizeF(150, 80));
    QCOMPARE(s->callback.size, QSize(150, 80));

    // The element outlives its window: closing the window invalidates the
    // scene graph, and the layer hears that the view is gone.
    std::unique_ptr<AVideoWidget> widget(s->widget);
    // Without this the view's content item would delete the widget along with the window, and the
    // unique_ptr would delete it a second time.
    widget->setParent(nullptr);
    // Has to listen before the view is reset, since the signal is expected while the window is
    // being destroyed.
    QSignalSpy invalidated(widget.get(), &AVideoWidget::widgetInvalidated);
    s->view.reset();
    QCOMPARE(invalidated.count(), 1);
    QVERIFY(s->callback.destroyed);
    QCOMPARE(s->render->deliverFrame(quadrants(160, 90).frame(), 0, false), -1);
}

// These tests open windows, so they need the GUI application object that this macro creates.
QTEST_MAIN(VideoRendererTest)
#include "tst_videorenderer.moc"
