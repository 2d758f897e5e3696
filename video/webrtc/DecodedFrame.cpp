/*
 * Presents the planes of a decoded GStreamer sample as an I420Frame without copying pixels, or
 * returns nothing if the format is not I420 or the buffer cannot be mapped.
 */
#include "DecodedFrame.h"

#include <gst/video/video.h>

namespace rtc {

std::optional<I420Frame> decodedFrame(GstSample *sample, int64_t renderTimeMs)
{
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_I420)
        return std::nullopt;
    auto *mapped = new GstVideoFrame;
    // The mapping holds a reference on the buffer until it is undone.
    if (!gst_video_frame_map(mapped, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        delete mapped;
        return std::nullopt;
    }
    // Runs when the last picture sharing these planes goes, on whichever thread that happens.
    // Unmapping comes first because it still reads the structure being deleted.
    const std::shared_ptr<const void> keeper(mapped, [](const void *frame) {
        auto *f = static_cast<GstVideoFrame *>(const_cast<void *>(frame));
        gst_video_frame_unmap(f);
        delete f;
    });
    const unsigned char *planes[3];
    int strides[3];
    for (int i = 0; i < 3; ++i) {
        planes[i] = static_cast<const unsigned char *>(GST_VIDEO_FRAME_PLANE_DATA(mapped, i));
        strides[i] = GST_VIDEO_FRAME_PLANE_STRIDE(mapped, i);
    }
    return I420Frame(GST_VIDEO_FRAME_WIDTH(mapped), GST_VIDEO_FRAME_HEIGHT(mapped), planes, strides, renderTimeMs,
                     keeper);
}

} // namespace rtc
