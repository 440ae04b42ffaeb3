#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/SlipTransition/ZUNSlipTransitionDelegate.h"
#include "Platform/UIKit/UITextView.h"
#include "Sections/Shared/Comments/View/ZUNNextResponderDelegatedView.h"

class NSLayoutConstraint;
class NSNotification;
class UIButton;
class UILabel;
class UIScrollView;
class ZUNFlowLayoutContainerView;
class ZUNImageUploader;
class ZUNInputPickedImageViewController;
class ZUNWarningLengthFlowTextView;

// A card-shaped modal composer of one text with one picked picture: a title
// row (cancel, title, send), a text view filling the card, a toolbar riding
// on the keyboard with an add-picture button, and the picked picture's strip
// along the card's bottom edge.
//
// The card leaves only through the slip transition: a slip to the left or
// the send button sends, a slip to the right or the cancel button cancels.
// The composer itself sends nothing: subclasses decide through isTextValid,
// isSendButtonValid and sendingTextWasCanceled, and act in the transition's
// dismissed block (installed with zun_setupSlipTransitionWithParameterBlock
// after commonInit), which gets the direction after the dismissal animation.
// The opener wraps it in a ZUNSlipTransitionWrapperViewController and
// presents the wrapper.
//
// Make it with make<T>() (commonInit needs the shared object). Main thread
// only; the blocks it hands out hold it weakly.
class ZUNInputTextViewController : public ZUNUIViewController,
                                   public UITextViewDelegate,
                                   public ZUNNextResponderDelegateEligible,
                                   public ZUNSlipTransitionEligible {
public:
    using Images = std::vector<std::shared_ptr<ZUNImageUploader>>;

    // Set once the swipe hint was shown (one key for the installation).
    static constexpr const char* kHitKey = "ZUNInputTextViewControllerHitKey";
    static constexpr const char* kSwipeHint = "可左滑页面发送，右滑页面取消";
    static constexpr double kSwipeHintDuration = 2;
    static constexpr double kPickedImageAnimationDuration = 0.35;

    template <class T = ZUNInputTextViewController>
    static std::shared_ptr<T> make() {
        auto controller = std::make_shared<T>();
        controller->commonInit();
        return controller;
    }
    ZUNInputTextViewController();
    ~ZUNInputTextViewController() override;

    // The slip transition's set-up: the card's frame on the screen, the two
    // labels, and the veto of a slip to the left while isTextValid is false.
    virtual void commonInit();

    // Hooks.
    // Whether the text may be sent now (base: always).
    virtual bool isTextValid();
    // Whether the send button and the slip to the left are enabled (base: a
    // text of at least one character).
    virtual bool isSendButtonValid();
    // A send was asked for while isTextValid is false (base: nothing).
    virtual void sendingTextWasCanceled() {}

    void setTitle(std::optional<std::string> title) override;
    std::string text() const;
    // Also refreshes the send state.
    void setText(const std::string& text);
    Images images() const;
    // Replaces the strip's pictures and shows or hides it.
    void setImages(Images images);

    void updateSendButton();
    void touchSendButton();
    void touchCancelButton();
    void addImageButtonTouched();
    void updatePickedImageView();
    void showHintIfNeeded();

    const std::shared_ptr<ZUNWarningLengthFlowTextView>& textView() const { return textView_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIScrollView>& toolBarScrollView() const { return toolBarScrollView_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& toolBarContainerView() const { return toolBarContainerView_; }
    const std::shared_ptr<UIButton>& addImageButton() const { return addImageButton_; }
    const std::shared_ptr<ZUNInputPickedImageViewController>& pickedImageViewController() const {
        return pickedImageViewController_;
    }

    // ZUNSlipTransitionEligible: the root view, the card.
    std::shared_ptr<UIView> targetView() override;

    // UIViewController.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // UITextViewDelegate.
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

    // ZUNNextResponderDelegateEligible (point in root-view coordinates): the
    // toolbar while typing, else the card; touches outside the card reach
    // what lies behind it.
    std::optional<bool> pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

protected:
    virtual void createComponents();
    void createComponentsForToolbar();
    void createComponentsForPickedImage();
    void keyboardFrameWillChange(const NSNotification& notification);

private:
    std::shared_ptr<ZUNWarningLengthFlowTextView> textView_;
    std::shared_ptr<UIButton> sendButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIScrollView> toolBarScrollView_;
    std::shared_ptr<ZUNFlowLayoutContainerView> toolBarContainerView_;
    std::shared_ptr<UIButton> addImageButton_;
    std::shared_ptr<ZUNInputPickedImageViewController> pickedImageViewController_;
    std::shared_ptr<NSLayoutConstraint> textViewBottomConstraint_;
    bool observingKeyboard_ = false;
};
