#pragma once

#include "video/webrtc/RtcSdk.h"

#include <QMutex>
#include <QQuickPaintedItem>

class QQuickWindow;
class VideoRendererOpenGL;

// The interface element that shows one video stream ("import AVideoWidget
// 1.0"). The video layer delivers pictures on its own threads; the element
// keeps the newest and draws it with its OpenGL renderer when it repaints.
class AVideoWidget : public QQuickPaintedItem
{
    Q_OBJECT
    // Read when the renderer is made for the element: set it before binding.
    Q_PROPERTY(bool localVideo READ localVideo WRITE setLocalVideo NOTIFY localVideoChanged)
public:
    explicit AVideoWidget(QQuickItem *parent = nullptr);
    ~AVideoWidget() override;

    bool localVideo() const { return m_localVideo; }
    void setLocalVideo(bool localVideo);

    void paint(QPainter *painter) override;

    // Called by VideoRenderImpl: the first on a media thread for every
    // picture, the second once when the renderer is made.
    int deliverFrame(const rtc::IVideoFrame &frame, int rotation, bool mirrored);
    void applyViewProperties(int zOrder, float left, float top, float right, float bottom);

signals:
    void frameDelivered();
    void widgetInvalidated();
    void viewSizeChanged(int width, int height);
    void localVideoChanged();

public slots:
    void renderFrame();
    void handleWindowChanged(QQuickWindow *win);
    void cleanup();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSize pixelSize() const;

    VideoRendererOpenGL *m_renderer;
    QMutex m_frameLock;
    rtc::IVideoFrame *m_frame = nullptr;
    int m_rotation = 0;
    bool m_mirrored = false;
    bool m_localVideo = false;
};
