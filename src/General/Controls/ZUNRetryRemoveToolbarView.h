#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;

// The two-button bar of a row whose upload failed: "重试" (send again) on the
// left, "删除" on the right. While a retry runs the retry icon spins; a
// failure winds it to the end of its turn and offers the buttons again, a
// success turns it back to rest and runs the row's block 0.5 s later. A tap
// is taken 0.4 s after it lands; touches are ignored meanwhile, so two quick
// taps make one action. Each half of the bar, the gap included, belongs to
// its button. Make it with initWithFrame. Main thread only.
class ZUNRetryRemoveToolbarView : public UIView {
public:
    using Block = std::function<void()>;
    static constexpr const char* kRotationAnimationKey = "transform.rotation";

    static std::shared_ptr<ZUNRetryRemoveToolbarView> initWithFrame(CGRect frame);
    ZUNRetryRemoveToolbarView(PassKey<ZUNRetryRemoveToolbarView>, CGRect frame);

    void createComponents();

    const Block& touchRetryButtonBlock() const { return touchRetryButtonBlock_; }
    void setTouchRetryButtonBlock(Block block) { touchRetryButtonBlock_ = std::move(block); }
    const Block& touchRemoveButtonBlock() const { return touchRemoveButtonBlock_; }
    void setTouchRemoveButtonBlock(Block block) { touchRemoveButtonBlock_ = std::move(block); }
    const std::shared_ptr<UIButton>& retryButton() const { return retryButton_; }
    const std::shared_ptr<UIButton>& removeButton() const { return removeButton_; }

    // true: beginRetrying; false: the icon rests, both buttons enabled, bar shown.
    void setRetrying(bool retrying);
    void beginRetrying();
    void failRetrying();
    // completion runs 0.5 s later, when the icon has come to rest.
    void successRetrying(Block completion);
    void setToolButtonsEnabled(bool enabled);
    // Stops the icon and hides the bar.
    void prepareForReuse();
    // A hook for subclasses; nothing here.
    virtual void setupUI() {}

    void touchRetryButton();
    void touchRemoveButton();

    CGSize intrinsicContentSize() const override;
    // The bar aligns on the retry button's text.
    std::shared_ptr<UIView> viewForBaselineLayout() const;
    std::shared_ptr<UIView> viewForFirstBaselineLayout() const { return viewForBaselineLayout(); }
    std::shared_ptr<UIView> viewForLastBaselineLayout() const { return viewForBaselineLayout(); }
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void applyStyleToButton(const std::shared_ptr<UIButton>& button);
    void stopRetryIcon();

    Block touchRetryButtonBlock_;
    Block touchRemoveButtonBlock_;
    std::shared_ptr<UIButton> retryButton_;
    std::shared_ptr<UIButton> removeButton_;
};
