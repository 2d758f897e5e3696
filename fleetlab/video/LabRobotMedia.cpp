/*
 * Puts a LabCamera behind the RobotMedia interface and sends its reports to the log under the
 * robot's serial number.
 */
#include "LabRobotMedia.h"

#include "fleetlab/video/LabCamera.h"

#include <QDebug>

#include <zlib.h>

LabRobotMedia::LabRobotMedia(const LabVideoSettings &settings, const QString &sn)
    : m_camera(std::make_unique<LabCamera>(settings, videoUid(sn)))
{
    QObject::connect(m_camera.get(), &LabCamera::report, m_camera.get(),
                     [sn](const QString &line) { qInfo().noquote() << sn << "camera:" << line; });
}

LabRobotMedia::~LabRobotMedia() = default;

unsigned int LabRobotMedia::videoUid(const QString &sn)
{
    // The same serial gives the same uid in every run; "123456789" gives 0xCBF43926.
    const QByteArray bytes = sn.toUtf8();
    return unsigned(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

bool LabRobotMedia::startCamera(const QString &channel, Use)
{
    // A channel name the room service cannot carry is refused before joining.
    if (channel.trimmed().isEmpty() || channel.size() > 64)
        return false;
    // True says only that the name was accepted; a failure to join shows up later as a camera
    // report.
    m_camera->start(channel);
    return true;
}

void LabRobotMedia::stopCamera(const QString &channel)
{
    // A stop for a channel the camera is not in is ignored, so it cannot end a newer call.
    if (m_camera->channel() == channel)
        m_camera->stop();
}

void LabRobotMedia::stopAll() { m_camera->stop(); }
