/*
 * Maps each uid to one application renderer and passes decoded pictures to it. Binding and
 * unbinding change the map under the write lock, while deliver() holds the read lock for the whole
 * call into the renderer, so several media threads can deliver at once and an entry cannot leave
 * the map in the middle of a picture.
 */
#include "RendererRegistry.h"

#include <vector>

namespace rtc {

RendererRegistry::~RendererRegistry() { unbindAll(); }

void RendererRegistry::Entry::onViewSizeChanged(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
}

void RendererRegistry::setFactory(IExternalVideoRenderFactory *factory)
{
    QWriteLocker lock(&m_lock);
    m_factory = factory;
}

int RendererRegistry::bind(unsigned int uid, void *view)
{
    std::unique_ptr<Entry> replaced;
    {
        QWriteLocker lock(&m_lock);
        auto found = m_entries.find(uid);
        if (found != m_entries.end()) {
            replaced = std::move(found->second);
            m_entries.erase(found);
        }
        if (view) {
            if (!m_factory)
                return -ERR_NOT_READY;
            auto entry = std::make_unique<Entry>();
            ExternalVideoRenderContext context;
            // The entry is its own callback; its heap address stays the same when the unique_ptr
            // moves into the map below.
            context.renderCallback = entry.get();
            context.view = view;
            context.renderMode = 1;
            entry->view = view;
            entry->render = m_factory->createRenderInstance(context);
            if (!entry->render)
                return -ERR_INVALID_ARGUMENT;
            // Runs before the entry is in the map, so no picture can reach the renderer earlier.
            entry->render->initialize();
            m_entries.emplace(uid, std::move(entry));
        }
    }
    releaseEntry(std::move(replaced));
    return 0;
}

void RendererRegistry::unbind(unsigned int uid)
{
    std::unique_ptr<Entry> removed;
    {
        QWriteLocker lock(&m_lock);
        auto found = m_entries.find(uid);
        if (found == m_entries.end())
            return;
        removed = std::move(found->second);
        m_entries.erase(found);
    }
    releaseEntry(std::move(removed));
}

void RendererRegistry::unbindRemote() { unbindWhere(true); }

void RendererRegistry::unbindAll() { unbindWhere(false); }

void RendererRegistry::unbindWhere(bool remoteOnly)
{
    std::vector<std::unique_ptr<Entry>> removed;
    {
        QWriteLocker lock(&m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // Uid 0 is the local camera, which survives a change of channel.
            if (remoteOnly && it->first == 0) {
                ++it;
                continue;
            }
            removed.push_back(std::move(it->second));
            it = m_entries.erase(it);
        }
    }
    for (auto &entry : removed)
        releaseEntry(std::move(entry));
}

RendererRegistry::Delivery RendererRegistry::deliver(unsigned int uid, const IVideoFrame &frame, int rotation,
                                                     bool mirrored)
{
    QReadLocker lock(&m_lock);
    auto found = m_entries.find(uid);
    if (found == m_entries.end())
        return Delivery::NoRenderer;
    Entry &entry = *found->second;
    // A refused picture leaves the drawn flag alone, so the first-picture result is still to come.
    if (entry.viewGone || entry.render->deliverFrame(frame, rotation, mirrored) != 0)
        return Delivery::Dropped;
    // exchange returns the old value, so even with two threads delivering just one picture per
    // binding gives FirstDrawn; a new binding starts again with a new entry.
    return entry.drawn.exchange(true) ? Delivery::Drawn : Delivery::FirstDrawn;
}

void RendererRegistry::releaseEntry(std::unique_ptr<Entry> entry)
{
    // Outside the lock: releasing may run the application's clean-up code.
    if (entry && entry->render)
        entry->render->release();
}

} // namespace rtc
