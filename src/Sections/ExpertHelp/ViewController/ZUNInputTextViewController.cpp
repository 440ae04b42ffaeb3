#include "Sections/ExpertHelp/ViewController/ZUNInputTextViewController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/UIView+Toast.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Shared/Comments/View/ZUNNextResponderDelegatedView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNStyleSheet* sheet() {
    return ZUNStyleSheet::currentStyleSheet();
}

CGRect screenBounds() {
    return UIScreen::mainScreen()->bounds();
}

}  // namespace

ZUNInputTextViewController::ZUNInputTextViewController() = default;

ZUNInputTextViewController::~ZUNInputTextViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNInputTextViewController::commonInit() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect screen = screenBounds();
    const CGFloat m = sheet()->lengthOfGlobalLeftRightMargin();
    zun_setupSlipTransitionWithFrameInScreen(*this,
                                             CGRectMake(screen.origin.x + m, screen.origin.y + 25,
                                                        screen.size.width - 2 * m, screen.size.height - (m / 2 + 25)),
                                             "取消", "发送", nullptr);
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();
    zun_setupSlipTransitionWithParameterBlock(*this, [weakSelf](const auto& parameters) {
        parameters->shouldBeDissmissedBlock = [weakSelf](bool toLeft) {
            if (!toLeft) return true;
            auto controller = weakSelf.lock();
            return controller && controller->isTextValid();
        };
        parameters->preventedBlock = [weakSelf](bool toLeft, bool refused) {
            if (!toLeft || !refused) return;
            if (auto controller = weakSelf.lock()) controller->sendingTextWasCanceled();
        };
    });
}

// MARK: Hooks

bool ZUNInputTextViewController::isTextValid() {
    return true;
}

bool ZUNInputTextViewController::isSendButtonValid() {
    return !text().empty();
}

// MARK: Values

void ZUNInputTextViewController::setTitle(std::optional<std::string> title) {
    ZUNUIViewController::setTitle(title);
    if (titleLabel_) titleLabel_->setText(title.value_or(std::string()));
}

std::string ZUNInputTextViewController::text() const {
    return textView_ ? textView_->text() : std::string();
}

void ZUNInputTextViewController::setText(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    textView_->setText(text);
    updateSendButton();
}

ZUNInputTextViewController::Images ZUNInputTextViewController::images() const {
    return pickedImageViewController_ ? pickedImageViewController_->images() : Images{};
}

void ZUNInputTextViewController::setImages(Images images) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    pickedImageViewController_->setImages(std::move(images));
    updatePickedImageView();
}

std::shared_ptr<UIView> ZUNInputTextViewController::targetView() {
    return view();
}

// MARK: Building

void ZUNInputTextViewController::loadView() {
    const CGRect screen = screenBounds();
    setView(std::make_shared<ZUNNextResponderDelegatedView>(CGRectMake(0, 0, screen.size.width, screen.size.height)));
}

void ZUNInputTextViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setText(std::string());
    setAutomaticallyAdjustsScrollViewInsets(false);
    textView_->setContentInset(UIEdgeInsetsZero);
}

void ZUNInputTextViewController::createComponents() {
    const auto& css = sheet();
    const auto root = view();
    const CGFloat width = screenBounds().size.width;
    const CGFloat m = css->lengthOfGlobalLeftRightMargin();
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();

    root->setBackgroundColor(UIColor::whiteColor());
    root->layer()->setCornerRadius(std::round(width * 8 / 720));
    root->setClipsToBounds(true);

    const UIEdgeInsets buttonInsets = UIEdgeInsetsMake(m / 2, m, m / 2, m);
    sendButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    sendButton_->setTitle("发送", UIControlStateNormal);
    applyPlainStyleWithTintColor(*sendButton_, *css->colorOfBlueTint());
    cancelButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    cancelButton_->setTitle("取消", UIControlStateNormal);
    applyPlainStyle(*cancelButton_);
    for (const auto& button : {sendButton_, cancelButton_}) {
        button->setContentEdgeInsets(buttonInsets);
        button->titleLabel()->setFont(css->fontOfH3());
        root->addSubview(button);
    }
    sendButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNInputTextViewController::touchSendButton),
                           UIControlEventTouchUpInside);
    cancelButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNInputTextViewController::touchCancelButton),
                             UIControlEventTouchUpInside);

    textView_ = ZUNWarningLengthFlowTextView::initWithFrame(CGRectZero);
    textView_->setFont(css->fontOfH3());
    textView_->setTextColor(css->colorOfDarkerText());
    textView_->setDelegate(self<ZUNInputTextViewController>());
    textView_->setTextContainerInset(UIEdgeInsetsMake(m / 2, m - 4, m / 2, m - 4));
    root->addSubview(textView_);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(title().value_or(std::string()));
    titleLabel_->setFont(css->fontOfH2());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    root->addSubview(titleLabel_);

    const CGFloat rowHeight = std::round(width * 80 / 720);
    ConstraintBuilder::make(cancelButton_, [&](ConstraintMaker& make) {
        make.top().leading().equalTo(root);
        make.height().equalTo(rowHeight);
    });
    ConstraintBuilder::make(sendButton_, [&](ConstraintMaker& make) {
        make.top().trailing().equalTo(root);
        make.size().equalTo(cancelButton_);
    });
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.centerY().equalTo(cancelButton_);
    });
    ConstraintBuilder::make(textView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(sendButton_));
        make.leading().trailing().equalTo(root);
    });
    textViewBottomConstraint_ =
        ConstraintBuilder::make(textView_, [&](ConstraintMaker& make) { make.bottom().equalTo(root); }).front();

    updateSendButton();
    createComponentsForToolbar();
    createComponentsForPickedImage();
}

void ZUNInputTextViewController::createComponentsForToolbar() {
    const auto& css = sheet();
    const CGFloat width = screenBounds().size.width;
    const CGFloat height = css->inputTextViewToolbarHeight();
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();

    toolBarScrollView_ = std::make_shared<UIScrollView>();
    toolBarScrollView_->setBackgroundColor(css->colorOfBackground());
    toolBarScrollView_->setScrollsToTop(false);
    toolBarScrollView_->setBounds(CGRectMake(0, 0, width, height));
    textView_->setInputAccessoryView(toolBarScrollView_);

    toolBarContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    toolBarScrollView_->addSubview(toolBarContainerView_);
    ConstraintBuilder::make(toolBarContainerView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(toolBarScrollView_);
        make.height().equalTo(height);
    });

    auto separator = std::make_shared<UIView>();
    separator->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    toolBarScrollView_->addSubview(separator);
    ConstraintBuilder::make(separator, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(toolBarContainerView_);
        make.height().equalTo(css->lengthOf1px());
    });

    addImageButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    zun_addTransitionToNormalStateBehavior(addImageButton_);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_picture"), UIControlStateNormal);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_picture_p"), UIControlStateHighlighted);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_picture_d"), UIControlStateDisabled);
    if (auto image = addImageButton_->imageForState(UIControlStateNormal)) {
        const CGSize size = image->size();
        const CGFloat vertical = (height - size.height) / 2;
        const CGFloat horizontal = (height - size.width) / 2;
        addImageButton_->setContentEdgeInsets(UIEdgeInsetsMake(vertical, horizontal, vertical, horizontal));
    }
    addImageButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNInputTextViewController::addImageButtonTouched),
                               UIControlEventTouchUpInside);
    toolBarContainerView_->addSubview(addImageButton_, UIEdgeInsetsZero);
}

void ZUNInputTextViewController::createComponentsForPickedImage() {
    const auto root = view();
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();
    pickedImageViewController_ = ZUNInputPickedImageViewController::create();
    addChildViewController(pickedImageViewController_);
    const auto strip = pickedImageViewController_->view();
    strip->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(strip);
    ConstraintBuilder::make(strip, [&](ConstraintMaker& make) {
        make.height().equalTo(sheet()->inputTextViewPickedImageViewHeight());
        make.leading().trailing().bottom().equalTo(root);
    });
    pickedImageViewController_->didMoveToParentViewController(self<UIViewController>());
    pickedImageViewController_->imageDiscardedBlock =
        bindWeak(weakSelf, &ZUNInputTextViewController::updatePickedImageView);
    pickedImageViewController_->willPresentImageBlock = [] {};
    pickedImageViewController_->didDismissImageBlock = [] {};
    strip->setAlpha(0);
    UIView::performWithoutAnimation([this] { updatePickedImageView(); });
}

// MARK: Send state and actions

void ZUNInputTextViewController::updateSendButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool valid = isSendButtonValid();
    if (sendButton_) sendButton_->setEnabled(valid);
    zun_setSlipTransiteToLeftEnabled(*this, valid, true);
}

void ZUNInputTextViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    updateSendButton();
}

void ZUNInputTextViewController::touchSendButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isTextValid()) {
        zun_dismissedWithSlipTransitionAnimatedToLeft(*this, true, nullptr);
    } else {
        sendingTextWasCanceled();
    }
}

void ZUNInputTextViewController::touchCancelButton() {
    ZUN_ASSERT_MAIN_THREAD();
    zun_dismissedWithSlipTransitionAnimatedToLeft(*this, false, nullptr);
}

// MARK: Pictures

void ZUNInputTextViewController::addImageButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();
    ZUNPhotoPicker::picker()->pickPhotoFromViewController(
        self<ZUNInputTextViewController>(), 1,
        [weakSelf](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& assets) {
            auto controller = weakSelf.lock();
            if (!controller) return;
            controller->textView_->becomeFirstResponder();
            if (!assets || assets->empty()) return;
            Images uploaders;
            for (const auto& asset : *assets) {
                if (auto uploader = ZUNImageUploader::initWithAsset(asset)) uploaders.push_back(uploader);
            }
            controller->setImages(std::move(uploaders));
        });
}

void ZUNInputTextViewController::updatePickedImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool shown = !images().empty();
    const auto root = view();
    textViewBottomConstraint_->setConstant(shown ? -sheet()->inputTextViewPickedImageViewHeight() : 0);
    root->layoutIfNeeded();
    const auto strip = pickedImageViewController_->view();
    UIView::animateWithDuration(
        kPickedImageAnimationDuration, 0, 1.0, 0, 0, [strip, shown] { strip->setAlpha(shown ? 1 : 0); }, nullptr);
}

// MARK: Appearance and keyboard

void ZUNInputTextViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (observingKeyboard_) return;
    observingKeyboard_ = true;
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNInputTextViewController>(),
                                                       &ZUNInputTextViewController::keyboardFrameWillChange,
                                                       UIKeyboardWillChangeFrameNotification);
}

void ZUNInputTextViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    textView_->becomeFirstResponder();
    showHintIfNeeded();
}

void ZUNInputTextViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter()->removeObserver(this, UIKeyboardWillChangeFrameNotification);
    observingKeyboard_ = false;
    textView_->resignFirstResponder();
}

void ZUNInputTextViewController::keyboardFrameWillChange(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey)) return;
    const CGRect keyboard = PlatformKeyboard::rectFromValue(info.at(UIKeyboardFrameEndUserInfoKey));
    const auto number = [&info](const char* key, double fallback) {
        const auto it = info.find(key);
        return it != info.end() && it->is_number() ? it->get<double>() : fallback;
    };
    const double duration = number(UIKeyboardAnimationDurationUserInfoKey, 0);
    const long curve = static_cast<long>(number(UIKeyboardAnimationCurveUserInfoKey, 0));
    const CGFloat m = sheet()->lengthOfGlobalLeftRightMargin();
    const auto root = view();
    const auto apply = [root, keyboard, m] {
        CGRect frame = root->frame();
        // The card's bottom edge in screen coordinates, where the keyboard's frame is.
        const auto superview = root->superview();
        const CGRect onScreen = superview ? superview->convertRect(frame, nullptr) : frame;
        frame.size.height += CGRectGetMinY(keyboard) - m / 2 - CGRectGetMaxY(onScreen);
        root->setFrame(frame);
        root->setNeedsLayout();
        root->layoutIfNeeded();
    };
    if (duration != 0) {
        UIView::beginAnimations(std::nullopt);
        UIView::setAnimationDuration(duration);
        UIView::setAnimationCurve(curve);
        apply();
        UIView::commitAnimations();
    } else {
        apply();
    }
}

void ZUNInputTextViewController::showHintIfNeeded() {
    std::weak_ptr<ZUNInputTextViewController> weakSelf = self<ZUNInputTextViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        auto controller = weakSelf.lock();
        if (!controller) return;
        const auto defaults = NSUserDefaults::standardUserDefaults();
        if (!defaults->objectForKey(kHitKey).is_null()) return;
        defaults->setBool(true, kHitKey);
        defaults->synchronize();
        makeToast(controller->view(), std::optional<std::string>(kSwipeHint), kSwipeHintDuration, ToastPosition{});
    });
}

// MARK: Hit testing

std::optional<bool> ZUNInputTextViewController::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    if (!isViewLoaded()) return std::nullopt;
    if (textView_->isFirstResponder() && toolBarScrollView_->alpha() == 1 &&
        CGRectContainsPoint(toolBarScrollView_->frame(), point))
        return true;
    return CGRectContainsPoint(view()->bounds(), point);
}
