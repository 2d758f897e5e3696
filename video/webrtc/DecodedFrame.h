#pragma once

#include "video/webrtc/I420Frame.h"

#include <optional>

typedef struct _GstSample GstSample;

namespace rtc {

// The I420 picture of a decoded sample. The picture keeps the sample's
// buffer mapped while it or any copy of it lives, so copies share it.
std::optional<I420Frame> decodedFrame(GstSample *sample, int64_t renderTimeMs);

} // namespace rtc
