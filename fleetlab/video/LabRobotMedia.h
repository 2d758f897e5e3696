#pragma once

#include "fleetlab/RobotMedia.h"
#include "fleetlab/video/LabVideoSettings.h"

#include <memory>

class LabCamera;

// A simulated robot's camera for the fleet lab: joins the video channel a
// console names in request_monitor or request_video (or its own call) under
// the robot's video uid, the CRC-32 of its serial, as "agora_video_uuid".
class LabRobotMedia : public RobotMedia
{
public:
    LabRobotMedia(const LabVideoSettings &settings, const QString &sn);
    ~LabRobotMedia() override;

    static unsigned int videoUid(const QString &sn);

    bool startCamera(const QString &channel, Use use) override;
    void stopCamera(const QString &channel) override;
    void stopAll() override;

private:
    const std::unique_ptr<LabCamera> m_camera;
};
