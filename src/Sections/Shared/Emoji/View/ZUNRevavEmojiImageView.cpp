#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageView.h"

#include "Sections/Shared/Emoji/View/ZUNRevavEmojiImageViewManager.h"

void ZUNRevavEmojiImageView::didMoveToSuperview() {
    AnimatedImageView::didMoveToSuperview();
    if (superview()) return;
    auto pool = manager_.lock();
    auto self = std::static_pointer_cast<ZUNRevavEmojiImageView>(weak_from_this().lock());
    if (pool && self) pool->enqueue(self);
}
