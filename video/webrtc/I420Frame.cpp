/*
 * Implements the copying of pictures: copyFrame() shares the planes if a keeper holds their
 * memory, and otherwise packs them into storage owned by the target.
 */
#include "I420Frame.h"

#include <cstring>

namespace rtc {

I420Frame::I420Frame(int width, int height, const unsigned char *const planes[3], const int strides[3],
                     int64_t renderTimeMs, std::shared_ptr<const void> keeper)
    : m_width(width)
    , m_height(height)
    , m_renderTimeMs(renderTimeMs)
    , m_keeper(std::move(keeper))
{
    for (int i = 0; i < 3; ++i) {
        m_planes[i] = planes[i];
        m_strides[i] = strides[i];
    }
}

void I420Frame::release() { delete this; }

int I420Frame::copyFrame(IVideoFrame **dest) const
{
    if (!dest || isZeroSize())
        return -1;
    // A null *dest receives a new frame, to be freed with release(); an existing one is reused and
    // must be an I420Frame.
    if (!*dest)
        *dest = new I420Frame;
    auto *target = dynamic_cast<I420Frame *>(*dest);
    if (!target)
        return -1;
    if (target == this)
        return 0;
    target->m_width = m_width;
    target->m_height = m_height;
    target->m_renderTimeMs = m_renderTimeMs;
    if (m_keeper) {
        target->m_keeper = m_keeper;
        target->m_storage.clear();
        for (int i = 0; i < 3; ++i) {
            target->m_planes[i] = m_planes[i];
            target->m_strides[i] = m_strides[i];
        }
        return 0;
    }
    target->m_keeper.reset();

    size_t total = 0;
    for (int i = 0; i < 3; ++i)
        total += size_t(allocatedSize(PlaneType(i)));
    // Strides are kept, padding included: 640x360 with strides 640, 320 and 320 needs 230400 +
    // 57600 + 57600 = 345600 bytes.
    target->m_storage.resize(total);
    unsigned char *out = target->m_storage.data();
    for (int i = 0; i < 3; ++i) {
        const size_t size = size_t(allocatedSize(PlaneType(i)));
        std::memcpy(out, m_planes[i], size);
        target->m_planes[i] = out;
        target->m_strides[i] = m_strides[i];
        out += size;
    }
    return 0;
}

} // namespace rtc
