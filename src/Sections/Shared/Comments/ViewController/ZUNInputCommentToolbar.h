#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIScrollView.h"

class UIButton;
class ZUNFlowLayoutContainerView;

// The comment bar's toolbar above its text field: the add-image button
// (disabled while no picture may be added) and the emoji button (the keyboard
// picture while the emoji panel shows) side by side in a flow container. The
// bar targets the buttons.
//
// Main thread only.
class ZUNInputCommentToolbar : public UIScrollView {
public:
    explicit ZUNInputCommentToolbar(PassKey<ZUNInputCommentToolbar>);
    static std::shared_ptr<ZUNInputCommentToolbar> init();

    // The style sheet's toolbar height, across the container, on top of the
    // view below it.
    void makeConstraints(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIView>& below);
    // Shown or hidden, whether pictures may be sent, whether the emoji panel
    // shows.
    void update(bool shown, bool canSendImage, bool emoji);

    const std::shared_ptr<ZUNFlowLayoutContainerView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIButton>& addImageButton() const { return addImageButton_; }
    const std::shared_ptr<UIButton>& addEmojiButton() const { return addEmojiButton_; }

private:
    std::shared_ptr<ZUNFlowLayoutContainerView> containerView_;
    std::shared_ptr<UIButton> addImageButton_;
    std::shared_ptr<UIButton> addEmojiButton_;
};
