#pragma once
#include <cstdint>
#include <memory>

#include "General/Controls/ZUNActionButton.h"
#include "Platform/Foundation/PassKey.h"

// The comment button: the comment count (or "评论" at 0); its action is the
// host's. It does not shrink; after a tap it flashes its highlighted look
// and dissolves back. A display-only button takes no touches and shows the
// count even at 0.
class ZUNCommentButton : public ZUNActionButton {
public:
    static std::shared_ptr<ZUNCommentButton> initWithStyle(std::uint8_t style, std::uint64_t commentCount);
    explicit ZUNCommentButton(PassKey<ZUNCommentButton>) {}

    std::uint64_t commentCount() const { return commentCount_; }
    void setCommentCount(std::uint64_t count);
    bool forDisplay() const { return forDisplay_; }
    void setForDisplay(bool forDisplay);
    void updateButtonText();
    void applyStyle() override;

private:
    std::uint64_t commentCount_ = 0;
    bool forDisplay_ = false;
};
