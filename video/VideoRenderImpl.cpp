/*
 * Forwards frames to the view, and the view's size changes and invalidation to the layer's
 * callback. Frame delivery and both slots take the same mutex, so m_view cannot be cleared while a
 * frame is being handed to it.
 */
#include "VideoRenderImpl.h"

#include "video/AVideoWidget.h"

#include <QDebug>

VideoRenderImpl::VideoRenderImpl(const rtc::ExternalVideoRenderContext &context, AVideoWidget *view)
    : m_view(view)
    , m_renderCallback(context.renderCallback)
{
    qDebug() << "VideoRenderImpl::VideoRenderImpl" << "create video render" << "for view" << view;
    m_view->applyViewProperties(context.zOrder, context.left, context.top, context.right, context.bottom);
    // Direct connections run the slots inside the widget's emit, so m_view is already cleared when
    // that emit returns.
    connect(m_view, &AVideoWidget::widgetInvalidated, this, &VideoRenderImpl::handleWidgetInvalidated,
            Qt::DirectConnection);
    connect(m_view, &AVideoWidget::viewSizeChanged, this, &VideoRenderImpl::handleViewSizeChanged,
            Qt::DirectConnection);
}

VideoRenderImpl::~VideoRenderImpl() { qDebug() << "VideoRenderImpl::~VideoRenderImpl"; }

// The object must come from new and must not be touched after this call.
void VideoRenderImpl::release() { delete this; }

int VideoRenderImpl::initialize() { return 0; }

int VideoRenderImpl::deliverFrame(const rtc::IVideoFrame &videoFrame, int rotation, bool mirrored)
{
    QMutexLocker lock(&m_mutex);
    return m_view ? m_view->deliverFrame(videoFrame, rotation, mirrored) : -1;
}

void VideoRenderImpl::handleViewSizeChanged(int width, int height)
{
    QMutexLocker lock(&m_mutex);
    if (m_renderCallback && m_view)
        m_renderCallback->onViewSizeChanged(width, height);
}

void VideoRenderImpl::handleWidgetInvalidated()
{
    QMutexLocker lock(&m_mutex);
    if (m_renderCallback)
        m_renderCallback->onViewDestroyed();
    // From here on deliverFrame returns -1 and size changes are no longer passed on.
    m_view = nullptr;
}
