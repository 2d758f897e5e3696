#pragma once

namespace rtc {

// Quality of one direction of a stream over the last reporting interval, on
// the scale of QualityType: 1 excellent ... 5 very bad, 6 down, 0 unknown.
// Loss is in percent; the delay is the round trip (sending) or the jitter
// (receiving), in milliseconds.
int sendQuality(double lossPercent, double roundTripMs);
int receiveQuality(double lossPercent, double jitterMs);

} // namespace rtc
