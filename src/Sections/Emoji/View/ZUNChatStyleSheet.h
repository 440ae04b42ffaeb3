#pragma once
#include <cstdint>
#include <memory>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/UIGeometry.h"

class UIColor;

// The chat area's style sheet: the emoji metrics that the emoji panel, its
// groups and the composers read. Lengths marked "scaled" follow the 720-point
// design (ZUNStyleSheet::scaledLength); base values are the base sheet's.
class ZUNChatStyleSheet : public ZUNStyleSheet {
public:
    static std::shared_ptr<ZUNChatStyleSheet> currentStyleSheet();

    // A sheet of its own, computed from the current screen.
    ZUNChatStyleSheet();

    struct ChatValues {
        std::int64_t charEmojiRowCount = 3;
        std::int64_t charEmojiColumnCount = 8;
        CGFloat charEmojiSize = 0;     // scaled 56
        CGFloat inlineEmojiSize = 22;  // not scaled
        std::int64_t emoticonEmojiRowCount = 2;
        std::int64_t emoticonEmojiColumnCount = 4;
        UIEdgeInsets emoticonEmojiSectionInsets{};  // spacing 2 top and bottom, scaled 40 left and right
        CGSize emoticonEmojiPreviewSize{};          // scaled 240 × 256
        CGFloat emojiMessageHeight = 0;             // scaled 160
        CGFloat emojiPanelHeight = 0;               // scaled 398
        CGFloat emojiBottomBarHeight = 0;           // scaled 80
        std::shared_ptr<UIColor> emojiPageControlCurrentPageIndicatorColor;
        std::shared_ptr<UIColor> emojiPageControlIndicatorColor;
        CGSize emojiSendButtonSize{};        // scaled 124 × 56
        CGFloat emojiGroupSegmentWidth = 0;  // scaled 120
    };

    std::int64_t charEmojiRowCount() const { return chat_->charEmojiRowCount; }
    std::int64_t charEmojiColumnCount() const { return chat_->charEmojiColumnCount; }
    CGFloat charEmojiSize() const { return chat_->charEmojiSize; }
    CGFloat inlineEmojiSize() const { return chat_->inlineEmojiSize; }
    std::int64_t emoticonEmojiRowCount() const { return chat_->emoticonEmojiRowCount; }
    std::int64_t emoticonEmojiColumnCount() const { return chat_->emoticonEmojiColumnCount; }
    UIEdgeInsets emoticonEmojiSectionInsets() const { return chat_->emoticonEmojiSectionInsets; }
    CGSize emoticonEmojiPreviewSize() const { return chat_->emoticonEmojiPreviewSize; }
    CGFloat emojiMessageHeight() const { return chat_->emojiMessageHeight; }
    CGFloat emojiPanelHeight() const { return chat_->emojiPanelHeight; }
    CGFloat emojiBottomBarHeight() const { return chat_->emojiBottomBarHeight; }
    const std::shared_ptr<UIColor>& emojiPageControlCurrentPageIndicatorColor() const {
        return chat_->emojiPageControlCurrentPageIndicatorColor;
    }
    const std::shared_ptr<UIColor>& emojiPageControlIndicatorColor() const {
        return chat_->emojiPageControlIndicatorColor;
    }
    CGSize emojiSendButtonSize() const { return chat_->emojiSendButtonSize; }
    CGFloat emojiGroupSegmentWidth() const { return chat_->emojiGroupSegmentWidth; }
    // For tests and for set-up code that changes a metric before views read it.
    ChatValues& chatValues() { return *chat_; }

protected:
    explicit ZUNChatStyleSheet(SharedValues shared);

private:
    std::shared_ptr<ChatValues> chat_;
};
