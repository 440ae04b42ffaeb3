#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"

class WrenletAccount;
class WrenletMessageManager;
class WrenletMessageViewer;

// Watches one conversation for messages added to it: a live message list of
// the chat library (the capacity newest messages) whose additions call
// messageAdded, for as long as the watcher lives. What the screenshot offer
// uses to learn that the picture it sent has arrived in the conversation.
// Main thread only.
class ZUNChatMessageAddedWatcher : public NSObject {
public:
    // Null when the library has no store to list from.
    static std::shared_ptr<ZUNChatMessageAddedWatcher> watch(WrenletMessageManager& manager,
                                                             const std::shared_ptr<WrenletAccount>& conversation,
                                                             std::uint64_t capacity,
                                                             std::function<void()> messageAdded);
    ~ZUNChatMessageAddedWatcher() override;

    const std::shared_ptr<WrenletMessageViewer>& viewer() const { return viewer_; }

private:
    class Listener;
    std::shared_ptr<WrenletMessageViewer> viewer_;
    std::shared_ptr<Listener> listener_;
};
