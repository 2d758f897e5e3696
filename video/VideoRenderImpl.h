#pragma once

#include "video/webrtc/RtcSdk.h"

#include <QMutex>
#include <QObject>

class AVideoWidget;

// The video layer's renderer for one AVideoWidget: passes the pictures of its
// stream to the element, and tells the layer when the element's size changes
// or the element goes.
class VideoRenderImpl : public QObject, public rtc::IExternalVideoRender
{
    Q_OBJECT
public:
    VideoRenderImpl(const rtc::ExternalVideoRenderContext &context, AVideoWidget *view);
    ~VideoRenderImpl() override;

    void release() override;
    int initialize() override;
    int deliverFrame(const rtc::IVideoFrame &videoFrame, int rotation, bool mirrored) override;

public slots:
    void handleWidgetInvalidated();
    void handleViewSizeChanged(int width, int height);

private:
    AVideoWidget *m_view;
    rtc::IExternalVideoRenderCallback *m_renderCallback;
    QMutex m_mutex;
};
