#include "AVideoWidget.h"

#include "video/VideoRendererOpenGL.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QPainter>
#include <QQuickWindow>
#include <QRunnable>
#include <QThread>

namespace {
// Deletes a renderer where its OpenGL objects live: on the window's render
// thread, with the window's context current. Deleted unrun, it still frees
// the renderer (the objects then go with the context).
class RendererDisposal : public QRunnable
{
public:
    explicit RendererDisposal(VideoRendererOpenGL *renderer)
        : m_renderer(renderer)
    {
    }
    ~RendererDisposal() override { delete m_renderer; }
    void run() override
    {
        delete m_renderer;
        m_renderer = nullptr;
    }

private:
    VideoRendererOpenGL *m_renderer;
};
}

AVideoWidget::AVideoWidget(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_renderer(new VideoRendererOpenGL(int(width()), int(height())))
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    connect(this, &AVideoWidget::frameDelivered, this, &AVideoWidget::renderFrame);
    connect(this, &QQuickItem::windowChanged, this, &AVideoWidget::handleWindowChanged);
    // Made with a parent item that is already in a window: no change is told.
    handleWindowChanged(window());
}

AVideoWidget::~AVideoWidget()
{
    qDebug() << "AVideoWidget::~AVideoWidget";
    cleanup();
}

void AVideoWidget::setLocalVideo(bool localVideo)
{
    if (m_localVideo == localVideo)
        return;
    m_localVideo = localVideo;
    emit localVideoChanged();
}

void AVideoWidget::handleWindowChanged(QQuickWindow *win)
{
    if (win)
        connect(win, &QQuickWindow::sceneGraphInvalidated, this, &AVideoWidget::cleanup,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void AVideoWidget::cleanup()
{
    {
        QMutexLocker lock(&m_frameLock);
        if (m_frame) {
            m_frame->release();
            m_frame = nullptr;
        }
        if (!m_renderer)
            return;
        QQuickWindow *win = window();
        const bool contextHere = QOpenGLContext::currentContext() != nullptr;
        if (win && !contextHere && win->isSceneGraphInitialized())
            win->scheduleRenderJob(new RendererDisposal(m_renderer), QQuickWindow::NoStage);
        else
            delete m_renderer;
        m_renderer = nullptr;
    }
    // Outside the frame lock: the receivers take their own locks, which a
    // delivering thread holds while it waits for the frame lock.
    emit widgetInvalidated();
}

QSize AVideoWidget::pixelSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(width() * ratio), int(height() * ratio));
}

void AVideoWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    if (newGeometry.width() != oldGeometry.width() || newGeometry.height() != oldGeometry.height()) {
        bool resized = false;
        {
            QMutexLocker lock(&m_frameLock);
            if (m_renderer) {
                const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
                m_renderer->setViewSize(int(newGeometry.width() * ratio), int(newGeometry.height() * ratio));
                resized = true;
            }
        }
        if (resized)
            emit viewSizeChanged(int(newGeometry.width()), int(newGeometry.height()));
    }
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
}

void AVideoWidget::renderFrame() { update(); }

int AVideoWidget::deliverFrame(const rtc::IVideoFrame &frame, int rotation, bool mirrored)
{
    if (frame.isZeroSize())
        return -1;
    int result;
    {
        QMutexLocker lock(&m_frameLock);
        m_rotation = rotation;
        m_mirrored = mirrored;
        result = frame.copyFrame(&m_frame);
    }
    emit frameDelivered();
    return result;
}

void AVideoWidget::applyViewProperties(int zOrder, float left, float top, float right, float bottom)
{
    QMutexLocker lock(&m_frameLock);
    if (!m_renderer)
        return;
    // Swapping left and right un-mirrors the picture: only the console's own
    // camera is shown as in a mirror.
    if (m_localVideo)
        m_renderer->setCoordinates(float(zOrder), left, top, right, bottom);
    else
        m_renderer->setCoordinates(float(zOrder), right, top, left, bottom);
}

void AVideoWidget::paint(QPainter *painter)
{
    if (!m_renderer)
        return;
    painter->beginNativePainting();
    {
        QMutexLocker lock(&m_frameLock);
        if (m_renderer) {
            if (!m_renderer->hasProgram()) {
                const QSize size = pixelSize();
                m_renderer->initialize(size.width(), size.height());
            }
            m_renderer->setFrameInfo(m_rotation, m_mirrored);
            if (m_frame)
                m_renderer->renderFrame(*m_frame);
        }
    }
    painter->endNativePainting();
}
