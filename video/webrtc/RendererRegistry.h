#pragma once

#include "video/webrtc/RtcSdk.h"

#include <QReadWriteLock>

#include <atomic>
#include <map>
#include <memory>

namespace rtc {

// The application's renderers by uid (0 the local camera). Renderers are made
// and released on the main thread, through the application's factory; media
// threads deliver pictures to them concurrently.
class RendererRegistry
{
public:
    enum class Delivery { NoRenderer, Dropped, Drawn, FirstDrawn };

    ~RendererRegistry();

    void setFactory(IExternalVideoRenderFactory *factory);
    // Binds view to uid, releasing a renderer bound before; a null view unbinds.
    int bind(unsigned int uid, void *view);
    void unbind(unsigned int uid);
    void unbindRemote(); // every uid but 0
    void unbindAll();

    Delivery deliver(unsigned int uid, const IVideoFrame &frame, int rotation, bool mirrored);

private:
    struct Entry : IExternalVideoRenderCallback
    {
        void onViewSizeChanged(int width, int height) override;
        void onViewDestroyed() override { viewGone = true; }

        IExternalVideoRender *render = nullptr;
        void *view = nullptr;
        std::atomic<bool> viewGone { false };
        std::atomic<bool> drawn { false };
        std::atomic<int> viewWidth { 0 };
        std::atomic<int> viewHeight { 0 };
    };
    void unbindWhere(bool remoteOnly);
    static void releaseEntry(std::unique_ptr<Entry> entry);

    mutable QReadWriteLock m_lock;
    IExternalVideoRenderFactory *m_factory = nullptr;
    std::map<unsigned int, std::unique_ptr<Entry>> m_entries;
};

} // namespace rtc
