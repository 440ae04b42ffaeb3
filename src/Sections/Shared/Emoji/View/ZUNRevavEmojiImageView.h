#pragma once
#include <memory>

#include "Support/AnimatedImage/AnimatedImageView.h"

class ZUNRevavEmojiImageViewManager;

// An emoji image view that goes back to its pool whenever it leaves its superview.
class ZUNRevavEmojiImageView : public AnimatedImageView {
public:
    using AnimatedImageView::AnimatedImageView;

    std::shared_ptr<ZUNRevavEmojiImageViewManager> manager() const { return manager_.lock(); }
    void setManager(const std::shared_ptr<ZUNRevavEmojiImageViewManager>& manager) { manager_ = manager; }

    void didMoveToSuperview() override;

private:
    std::weak_ptr<ZUNRevavEmojiImageViewManager> manager_;
};
