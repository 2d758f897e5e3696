#pragma once

#include <QList>
#include <QString>

typedef struct _GstElement GstElement;

namespace rtc {

void ensureGstreamer();

// The machine's capture and playback devices, as GStreamer's device monitor
// lists them at the moment of the call.
struct MediaDevice
{
    QString name;
    QString id;
};

enum class DeviceKind { Camera, Microphone, Speaker };

QList<MediaDevice> listDevices(DeviceKind kind);
// A new, floating element for the device with this id, or for the first
// device of the kind when id is empty; null when there is no such device.
GstElement *createDeviceElement(DeviceKind kind, const QString &id);

} // namespace rtc
