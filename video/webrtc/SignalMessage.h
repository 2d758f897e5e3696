#pragma once

#include <QMetaType>
#include <QString>

namespace rtc {

// One message between two participants of a video channel (see
// docs/video-channels.md): a session description or an ICE candidate.
struct SignalMessage
{
    enum Type { Offer, Answer, Candidate };
    Type type = Offer;
    QString sdp;       // offer and answer
    int mline = 0;     // candidate
    QString candidate; // candidate, without the "a=" prefix
};

} // namespace rtc

Q_DECLARE_METATYPE(rtc::SignalMessage)
