#pragma once

#include <QString>

// The robot's camera, offered to the console's video channels. The lab's
// video publisher implements it; without one the robot has no camera.
class RobotMedia
{
public:
    enum class Use { Monitor, Call };

    virtual ~RobotMedia() = default;
    // Starts sending the camera into the video channel CHANNEL; false when
    // the robot cannot.
    virtual bool startCamera(const QString &channel, Use use) = 0;
    virtual void stopCamera(const QString &channel) = 0;
    // Stops every channel (reset, power off, going offline).
    virtual void stopAll() = 0;
};

class NoRobotMedia : public RobotMedia
{
public:
    bool startCamera(const QString &, Use) override { return false; }
    void stopCamera(const QString &) override {}
    void stopAll() override {}
};
