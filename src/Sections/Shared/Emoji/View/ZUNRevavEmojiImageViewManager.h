#pragma once
#include <memory>
#include <unordered_set>

#include "Platform/Foundation/NSObject.h"

class ZUNRevavEmojiImageView;

// A reuse pool of emoji image views. Main thread only.
class ZUNRevavEmojiImageViewManager : public NSObject {
public:
    // The process's pool, made once.
    static std::shared_ptr<ZUNRevavEmojiImageViewManager> manager();

    ZUNRevavEmojiImageViewManager();

    // A pooled view, or a new one (zero frame, aspect-fit, belonging to this pool).
    std::shared_ptr<ZUNRevavEmojiImageView> dequeue();
    void enqueue(const std::shared_ptr<ZUNRevavEmojiImageView>& view);

    std::size_t pooledCount() const { return reusePool_.size(); }

private:
    std::unordered_set<std::shared_ptr<ZUNRevavEmojiImageView>> reusePool_;
};
