/*
 * Grades a loss and a delay figure by looking them up in a table of limits, one table for sending
 * and one for receiving.
 */
#include "NetworkQuality.h"

#include "video/webrtc/RtcSdk.h"

namespace rtc {

namespace {
struct Step
{
    double maxLoss;
    double maxDelay;
    int quality;
};

int grade(const Step (&steps)[5], double lossPercent, double delayMs)
{
    if (lossPercent < 0 || delayMs < 0)
        return QUALITY_UNKNOWN;
    // The rows run from strict to loose and both limits must hold, so the worse figure decides: 2
    // % loss with a 250 ms round trip misses GOOD's 200 ms and gives QUALITY_POOR.
    for (const Step &step : steps)
        if (lossPercent <= step.maxLoss && delayMs <= step.maxDelay)
            return step.quality;
    return QUALITY_DOWN;
}
}

int sendQuality(double lossPercent, double roundTripMs)
{
    static const Step steps[5] = {
        { 1, 100, QUALITY_EXCELLENT }, { 3, 200, QUALITY_GOOD }, { 8, 400, QUALITY_POOR },
        { 15, 800, QUALITY_BAD },      { 30, 1600, QUALITY_VBAD },
    };
    return grade(steps, lossPercent, roundTripMs);
}

int receiveQuality(double lossPercent, double jitterMs)
{
    static const Step steps[5] = {
        { 1, 30, QUALITY_EXCELLENT }, { 3, 60, QUALITY_GOOD }, { 8, 120, QUALITY_POOR },
        { 15, 250, QUALITY_BAD },     { 30, 500, QUALITY_VBAD },
    };
    return grade(steps, lossPercent, jitterMs);
}

} // namespace rtc
