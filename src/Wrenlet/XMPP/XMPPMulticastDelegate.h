#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Foundation/Dispatch.h"

// Listeners of one kind, each with the queue its calls run on. Listeners are
// held weakly; a call reaches a listener asynchronously on its queue, in the
// order of the calls, and is skipped when the listener is gone by then.
// Adding, removing and calling are safe from any thread.
template <typename Delegate>
class XMPPMulticastDelegate {
public:
    struct Entry {
        std::weak_ptr<Delegate> delegate;
        const Delegate* identity = nullptr;
        dispatch_queue_t queue;
    };

    void addDelegate(const std::shared_ptr<Delegate>& delegate, dispatch_queue_t queue) {
        if (!delegate || !queue) return;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.identity == delegate.get() && entry.queue == queue) return;
        }
        entries_.push_back(Entry{delegate, delegate.get(), std::move(queue)});
    }

    // Removes every registration of the delegate (any queue).
    void removeDelegate(const Delegate* delegate) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.identity == delegate; });
    }

    // The live registrations, in the order they were added.
    std::vector<Entry> snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(entries_, [](const Entry& entry) { return entry.delegate.expired(); });
        return entries_;
    }

    bool empty() { return snapshot().empty(); }

    // Calls call(delegate) on every listener's queue.
    void invoke(const std::function<void(Delegate&)>& call) {
        for (const auto& entry : snapshot()) {
            dispatch_async(entry.queue, [weak = entry.delegate, call] {
                if (auto strong = weak.lock()) call(*strong);
            });
        }
    }

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
};
