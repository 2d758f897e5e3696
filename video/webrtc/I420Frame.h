#pragma once

#include "video/webrtc/RtcSdk.h"

#include <memory>
#include <vector>

namespace rtc {

// An I420 picture: a view over planes owned by someone else, valid for one
// delivery, or a copy. A view whose memory is kept alive by a keeper (a
// decoded GStreamer buffer, which nobody writes to again) is copied by
// sharing that memory; any other is copied byte by byte.
class I420Frame final : public IVideoFrame
{
public:
    I420Frame() = default;
    I420Frame(int width, int height, const unsigned char *const planes[3], const int strides[3],
              int64_t renderTimeMs, std::shared_ptr<const void> keeper = nullptr);

    void release() override;
    const unsigned char *buffer(PlaneType type) const override { return m_planes[type]; }
    int copyFrame(IVideoFrame **dest) const override;
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int stride(PlaneType type) const override { return m_strides[type]; }
    int allocatedSize(PlaneType type) const override { return m_strides[type] * planeRows(type); }
    int64_t renderTimeMs() const override { return m_renderTimeMs; }
    bool isZeroSize() const override { return m_width <= 0 || m_height <= 0; }

    int planeRows(PlaneType type) const { return type == Y_PLANE ? m_height : (m_height + 1) / 2; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_strides[3] = { 0, 0, 0 };
    const unsigned char *m_planes[3] = { nullptr, nullptr, nullptr };
    int64_t m_renderTimeMs = 0;
    std::vector<unsigned char> m_storage;
    std::shared_ptr<const void> m_keeper;
};

} // namespace rtc
