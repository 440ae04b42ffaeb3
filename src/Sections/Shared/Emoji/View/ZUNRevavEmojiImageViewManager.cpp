#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageViewManager.h"

#include <mutex>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageView.h"

std::shared_ptr<ZUNRevavEmojiImageViewManager> ZUNRevavEmojiImageViewManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNRevavEmojiImageViewManager> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNRevavEmojiImageViewManager>(); });
    return shared;
}

ZUNRevavEmojiImageViewManager::ZUNRevavEmojiImageViewManager() {
    reusePool_.reserve(20);
}

std::shared_ptr<ZUNRevavEmojiImageView> ZUNRevavEmojiImageViewManager::dequeue() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!reusePool_.empty()) {
        auto view = *reusePool_.begin();
        reusePool_.erase(reusePool_.begin());
        return view;
    }
    auto view = std::make_shared<ZUNRevavEmojiImageView>(CGRectZero);
    view->setManager(std::static_pointer_cast<ZUNRevavEmojiImageViewManager>(shared_from_this()));
    view->setContentMode(UIViewContentModeScaleAspectFit);
    return view;
}

void ZUNRevavEmojiImageViewManager::enqueue(const std::shared_ptr<ZUNRevavEmojiImageView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view) reusePool_.insert(view);
}
