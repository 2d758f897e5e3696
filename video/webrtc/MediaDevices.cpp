/*
 * Lists the machine's cameras, microphones and speakers through GStreamer's device monitor and
 * makes an element for a chosen one. Both entry points walk the devices with the same helper,
 * which takes a fresh listing per call and lets a callback decide whether to go on. An id from a
 * listing is later matched against ids computed anew, so both sides must derive it the same way.
 */
#include "MediaDevices.h"

#include <gst/gst.h>

#include <mutex>

namespace rtc {

void ensureGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

namespace {
const char *classFilter(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Camera:
        return "Video/Source";
    case DeviceKind::Microphone:
        return "Audio/Source";
    case DeviceKind::Speaker:
        return "Audio/Sink";
    }
    return "";
}

// A text that tells devices apart and stays the same between listings: the
// node path where the provider gives one, otherwise the display name.
QString deviceId(GstDevice *device)
{
    QString id;
    if (GstStructure *props = gst_device_get_properties(device)) {
        // The first key present wins, so reordering the list changes the id of a device that
        // carries several of them.
        for (const char *key : { "device.path", "api.v4l2.path", "object.path", "node.name", "device.string" }) {
            if (const gchar *value = gst_structure_get_string(props, key)) {
                id = QString::fromUtf8(value);
                break;
            }
        }
        gst_structure_free(props);
    }
    // Only some device classes have this property, and g_object_get would print a warning for one
    // that lacks it.
    if (id.isEmpty() && g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name")) {
        gchar *name = nullptr;
        g_object_get(device, "internal-name", &name, nullptr);
        id = QString::fromUtf8(name);
        g_free(name);
    }
    if (id.isEmpty()) {
        gchar *name = gst_device_get_display_name(device);
        id = QString::fromUtf8(name);
        g_free(name);
    }
    return id;
}

template<typename Visit>
void forEachDevice(DeviceKind kind, Visit visit)
{
    ensureGstreamer();
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, classFilter(kind), nullptr);
    GList *devices = gst_device_monitor_get_devices(monitor);
    for (GList *it = devices; it; it = it->next) {
        auto *device = GST_DEVICE(it->data);
        // Monitors of playback devices are no microphones.
        if (kind == DeviceKind::Microphone && gst_device_has_classes(device, "Monitor"))
            continue;
        if (!visit(device))
            break;
    }
    // Drops the references along with the list, so a visitor that keeps a device past its call
    // needs a reference of its own.
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
}
}

QList<MediaDevice> listDevices(DeviceKind kind)
{
    QList<MediaDevice> found;
    forEachDevice(kind, [&](GstDevice *device) {
        gchar *name = gst_device_get_display_name(device);
        found.append({ QString::fromUtf8(name), deviceId(device) });
        g_free(name);
        return true;
    });
    return found;
}

GstElement *createDeviceElement(DeviceKind kind, const QString &id)
{
    GstElement *element = nullptr;
    forEachDevice(kind, [&](GstDevice *device) {
        if (!id.isEmpty() && deviceId(device) != id)
            return true;
        element = gst_device_create_element(device, nullptr);
        return false;
    });
    return element;
}

} // namespace rtc
