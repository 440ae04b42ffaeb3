/*
 * Turns the additions reported by a message viewer into calls of a plain function: watch() creates
 * the viewer, wraps the function in a Listener and sets that as the viewer's delegate, and the
 * watcher owns both.
 */
#include "Sections/Chat/Model/ZUNChatMessageAddedWatcher.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/Messages/WrenletMessageViewer.h"

class ZUNChatMessageAddedWatcher::Listener : public WrenletMessageViewerDelegate {
public:
    explicit Listener(std::function<void()> messageAdded) : messageAdded_(std::move(messageAdded)) {}
    void messageViewerDidAddMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                    std::uint64_t) override {
        // An empty function is allowed; additions are then ignored.
        if (messageAdded_) messageAdded_();
    }

private:
    std::function<void()> messageAdded_;
};

std::shared_ptr<ZUNChatMessageAddedWatcher> ZUNChatMessageAddedWatcher::watch(
    WrenletMessageManager& manager, const std::shared_ptr<WrenletAccount>& conversation, std::uint64_t capacity,
    std::function<void()> messageAdded) {
    ZUN_ASSERT_MAIN_THREAD();
    auto viewer = manager.createMessageViewer(conversation, capacity);
    // Checked before the watcher is made, so a watcher returned by watch() has a viewer.
    if (!viewer) return nullptr;
    auto watcher = std::make_shared<ZUNChatMessageAddedWatcher>();
    watcher->viewer_ = std::move(viewer);
    watcher->listener_ = std::make_shared<Listener>(std::move(messageAdded));
    watcher->viewer_->setDelegate(watcher->listener_);
    return watcher;
}

ZUNChatMessageAddedWatcher::~ZUNChatMessageAddedWatcher() = default;
