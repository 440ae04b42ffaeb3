#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentFieldView.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentPickedImageView.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentToolbar.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewControllerLeftViewManager.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/RichText/TextAttribute.h"

namespace {

dispatch_time_t after(double seconds) {
    return dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC));
}

ZUNCommentListStyleSheet* sheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

CGRect screenBounds() {
    return UIScreen::mainScreen()->bounds();
}

// Two identifiers are equal only when both are present.
bool sameIdentifier(const std::shared_ptr<ZUNCommentModel>& a, const std::shared_ptr<ZUNCommentModel>& b) {
    return a && b && a->identifier && b->identifier && *a->identifier == *b->identifier;
}

constexpr UIViewAnimationOptions kHeightAnimationOptions =
    UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState;

}  // namespace

std::shared_ptr<ZUNInputCommentViewController> ZUNInputCommentViewController::create() {
    return std::make_shared<ZUNInputCommentViewController>();
}

ZUNInputCommentViewController::ZUNInputCommentViewController()
    : manager_(std::make_shared<ZUNCommentComposeManager>()) {}

ZUNInputCommentViewController::~ZUNInputCommentViewController() {
    // What was typed survives as a draft.
    updateDraftOrUploader();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// MARK: Building

void ZUNInputCommentViewController::loadView() {
    ZUN_ASSERT_MAIN_THREAD();
    setView(std::make_shared<ZUNNextResponderDelegatedView>(CGRectMake(0, 0, screenBounds().size.width, 60)));
}

void ZUNInputCommentViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidLoad();
    createComponents();
    manager_->clearTargets();
    inputTextView_->setText(std::string());
    buddyScrollView.reset();
    buddyScrollViewRectToShow = CGRectZero;
    updateInputTextViewPlaceholder();
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void ZUNInputCommentViewController::createComponents() {
    const auto& style = sheet();
    const auto bar = view();
    const CGRect screen = screenBounds();
    const UIEdgeInsets insets = style->inputCommentTextFieldEdgeInsets();
    std::weak_ptr<ZUNInputCommentViewController> weakSelf = self<ZUNInputCommentViewController>();

    // 1. The page colour, also under the bar's top edge.
    auto decoration = std::make_shared<UIView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    decoration->setBackgroundColor(style->colorOfBackground());
    bar->insertSubview(decoration, 0);
    bar->setClipsToBounds(false);

    // 2. The text field and its placeholder.
    field_ = ZUNInputCommentFieldView::initWithFrame(bar->bounds());
    inputViewContainerView_ = field_;
    inputTextView_ = field_->textView();
    inputViewPlaceholderLabel_ = field_->placeholderLabel();
    bar->addSubview(inputViewContainerView_);
    bar->setBackgroundColor(style->inputCommentTextFieldBorderColor());
    inputTextView_->setDelegate(self<ZUNInputCommentViewController>());

    // 4. Over the idle text field: a tap always goes through enterState.
    invisibleCommentButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    bar->addSubview(invisibleCommentButton_);
    ConstraintBuilder::make(invisibleCommentButton_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(inputTextView_); });
    invisibleCommentButton_->addTarget(
        self<NSObject>(),
        [weakSelf](auto&) {
            if (auto controller = weakSelf.lock()) controller->enterState(ZUNInputCommentStateTyping);
        },
        UIControlEventTouchUpInside);

    // 5. The toolbar, above the text field (clipped away while idle).
    toolbar_ = ZUNInputCommentToolbar::init();
    inputViewContainerView_->addSubview(toolbar_);
    toolbar_->makeConstraints(inputViewContainerView_, inputTextView_);
    toolbar_->addImageButton()->addTarget(self<NSObject>(),
                                          bindWeak(weakSelf, &ZUNInputCommentViewController::addImageButtonTouched),
                                          UIControlEventTouchUpInside);
    toolbar_->addEmojiButton()->addTarget(self<NSObject>(),
                                          bindWeak(weakSelf, &ZUNInputCommentViewController::emojiButtonTouched),
                                          UIControlEventTouchUpInside);
    updateToolbar();

    // 6. Everything above the bar, dimmed while pictures wait.
    dismissKeyboardButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    dismissKeyboardButton_->setFrame(CGRectMake(0, -screen.size.height, screen.size.width, screen.size.height));
    bar->addSubview(dismissKeyboardButton_);
    dismissKeyboardButton_->addTarget(self<NSObject>(),
                                      bindWeak(weakSelf, &ZUNInputCommentViewController::dismissKeyboardButtonTouched),
                                      UIControlEventTouchUpInside);

    // 7. The picked pictures, floating above the bar.
    pickedImageViewController_ = ZUNInputPickedImageViewController::create();
    addChildViewController(pickedImageViewController_);
    pickedImageContainerView_ = ZUNInputCommentPickedImageView::initWithStrip(pickedImageViewController_->view());
    bar->addSubview(pickedImageContainerView_);
    pickedImageViewController_->didMoveToParentViewController(self<UIViewController>());
    pickedImageViewController_->imageDiscardedBlock = [weakSelf](long) {
        auto controller = weakSelf.lock();
        if (!controller) return;
        controller->updatePickedImageView();
        controller->updateAddImageButton();
        controller->updateDismissButton();
    };
    pickedImageViewController_->willPresentImageBlock =
        bindWeak(weakSelf, &ZUNInputCommentViewController::suppressTextViewMessage);
    pickedImageViewController_->didDismissImageBlock =
        bindWeak(weakSelf, &ZUNInputCommentViewController::unsuppressTextViewMessage);
    updatePickedImageView();

    // 8. The emoji panel, under the text field.
    inputEmojiViewController_ = ZUNInputEmojiViewController::create();
    inputEmojiViewController_->setEmoticon(false);
    addChildViewController(inputEmojiViewController_);
    const auto panel = inputEmojiViewController_->view();
    bar->addSubview(panel);
    ConstraintBuilder::make(panel, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(bar);
        make.top().equalTo(ViewAttribute::bottom(inputTextView_)).offset(insets.bottom);
        make.height().equalTo(ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight());
    });
    inputEmojiViewController_->didMoveToParentViewController(self<UIViewController>());
    inputEmojiViewController_->charEmojiPickedBlock = [weakSelf](const std::string& text,
                                                                 const std::shared_ptr<ZUNEmojiPack>& pack) {
        auto controller = weakSelf.lock();
        if (!controller) return;
        controller->emojiPicked(text, pack ? std::optional<std::string>(pack->name()) : std::nullopt);
    };
    inputEmojiViewController_->backspacePickedBlock = [weakSelf] {
        if (auto controller = weakSelf.lock()) controller->inputTextView_->deleteBackward();
    };
    inputEmojiViewController_->sendButtonTouchedBlock =
        bindWeak(weakSelf, &ZUNInputCommentViewController::trySendComment);
}

void ZUNInputCommentViewController::emojiPicked(const std::string& text, const std::optional<std::string>& packName) {
    ZUN_ASSERT_MAIN_THREAD();
    if (packName && *packName == "revav_emoji") {
        FlurryWrapper::logStaticRevavInComment(text);
        GaugewellWrapper::logStaticRevavInComment(text);
    } else if (!packName) {
        FlurryWrapper::logEmojiInComment(text);
        GaugewellWrapper::logEmojiInComment(text);
    }
    inputTextView_->insertText(text);
}

// MARK: Target and left view

void ZUNInputCommentViewController::setObjId(const std::string& objId, const std::string& type,
                                             std::optional<std::string> tag) {
    ZUN_ASSERT_MAIN_THREAD();
    // An unset target never equals.
    auto& m = *manager_;
    const bool sameTarget = !m.objId.empty() && !m.type.empty() && objId == m.objId && type == m.type;
    if (!sameTarget) {
        UIView::performWithoutAnimation([this] { setTargetCommentModelToReply(nullptr, nullptr); });
        tagChangedByUser_ = false;
    }
    const bool typeChanged = type != m.type;
    m.objId = objId;
    m.type = type;
    m.tag = std::move(tag);
    if (typeChanged) {
        // A side chooser of the old type does not stay on a target of another.
        if (leftViewManager_) setLeftView(nullptr);
        leftViewManager_ = ZUNInputCommentViewControllerLeftViewManager::leftViewManagerForType(m.type);
        if (leftViewManager_) {
            leftViewManager_->owner = self<ZUNInputCommentViewController>();
            leftViewManager_->createLeftView();
        }
    }
    if (isViewLoaded()) updateInputTextViewPlaceholder();
    if (leftViewManager_) leftViewManager_->updateLeftView();
}

bool ZUNInputCommentViewController::setTagIfNotChangedByUser(const std::optional<std::string>& tag) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tagChangedByUser_) return false;
    manager_->tag = tag;
    if (isViewLoaded()) updateInputTextViewPlaceholder();
    if (leftViewManager_) leftViewManager_->updateLeftView();
    return true;
}

void ZUNInputCommentViewController::setLeftView(std::shared_ptr<UIView> leftView) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    field_->setLeftView(std::move(leftView));
}

// MARK: Flags and pictures

void ZUNInputCommentViewController::setHideAutomatically(bool hide) {
    ZUN_ASSERT_MAIN_THREAD();
    hideAutomatically_ = hide;
    if (isViewLoaded()) adjustInputViewHeightAnimated(false);
}

void ZUNInputCommentViewController::setCanSendImage(bool canSend) {
    ZUN_ASSERT_MAIN_THREAD();
    canSendImage_ = canSend;
    if (isViewLoaded()) UIView::performWithoutAnimation([this] { updateUI(); });
}

std::size_t ZUNInputCommentViewController::pickedImageCount() const {
    return pickedImageViewController_ ? pickedImageViewController_->images().size() : 0;
}

void ZUNInputCommentViewController::setPickedImages(std::vector<std::shared_ptr<ZUNImageUploader>> images) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    pickedImageViewController_->setImages(std::move(images));
    updatePickedImageView();
    updateAddImageButton();
    updateDismissButton();
}

void ZUNInputCommentViewController::appendImages(const std::vector<std::shared_ptr<ZUNImageUploader>>& images) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    pickedImageViewController_->appendImages(images);
    updatePickedImageView();
    updateAddImageButton();
}

bool ZUNInputCommentViewController::currentHasContent() const {
    return pickedImageCount() > 0 || (inputTextView_ && !inputTextView_->text().empty());
}

std::string ZUNInputCommentViewController::composedText() const {
    if (!inputTextView_) return std::string();
    const auto text = inputTextView_->attributedText();
    return TextPlainTextInRange(*text, NSRange{0, text->length()});
}

// MARK: States

void ZUNInputCommentViewController::comment() {
    ZUN_ASSERT_MAIN_THREAD();
    if (manager_->objId.empty() || manager_->type.empty()) return;
    updateInputTextViewPlaceholder();
    auto strong = self<ZUNInputCommentViewController>();
    dispatch_after(after(kCommentDelay), dispatch_get_main_queue(),
                   [strong] { strong->enterState(ZUNInputCommentStateTyping); });
}

void ZUNInputCommentViewController::commentWithBuddyScrollView(const std::shared_ptr<UIScrollView>& scrollView,
                                                               CGRect targetRect) {
    ZUN_ASSERT_MAIN_THREAD();
    buddyScrollView = scrollView;
    buddyScrollViewRectToShow = targetRect;
    comment();
}

void ZUNInputCommentViewController::enterState(ZUNInputCommentState state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == state_) return;
    state_ = state;
    view();
    if (state == ZUNInputCommentStateEmoji) {
        observeKeyboardChange(false, false);
        inputTextView_->resignFirstResponder();
        inputPanelHeight_ = ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight();
        adjustInputViewHeightAnimated(true);
        observeKeyboardChange(true, false);
        inputEmojiViewController_->view()->setHidden(false);
    } else if (state == ZUNInputCommentStateTyping) {
        observeKeyboardChange(true, false);
        inputTextView_->becomeFirstResponder();
    } else {
        observeKeyboardChange(true, false);
        inputTextView_->resignFirstResponder();
        inputPanelHeight_ = 0;
        adjustInputViewHeightAnimated(true);
    }
    updateToolbar();
    updateDismissButton();
}

void ZUNInputCommentViewController::emojiButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    enterState(state_ == ZUNInputCommentStateTyping ? ZUNInputCommentStateEmoji : ZUNInputCommentStateTyping);
}

void ZUNInputCommentViewController::dismissKeyboardButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    enterState(ZUNInputCommentStateIdle);
    // An empty reply is given up: the next tap comments on the object.
    if (!currentHasContent()) setTargetCommentModelToReply(nullptr, nullptr);
}

// MARK: Sending

void ZUNInputCommentViewController::trySendComment() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!checkAndUpdateSendCommentInterval()) {
        enterState(ZUNInputCommentStateIdle);
        return;
    }
    if (!validateInput()) return;
    aboutToSendComment_ = true;
    // Editing ends here, which takes the draft of this key out of the store.
    enterState(ZUNInputCommentStateIdle);
    sendComment();
    aboutToSendComment_ = false;
}

bool ZUNInputCommentViewController::checkAndUpdateSendCommentInterval() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto refusal = ZUNCommentComposeManager::sendIntervalRefusal();
    if (refusal) showInfoWithStatus(*refusal);
    return !refusal;
}

bool ZUNInputCommentViewController::validateInput() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string plain = inputTextView_ ? inputTextView_->attributedText()->string() : std::string();
    if (pickedImageCount() > 0 && plain.empty()) return true;
    const auto validators = ZUNInputValidatorModel::currentModel();
    if (!validators || !validators->comment) return true;
    const auto result = validators->comment->checkString(plain);
    if (result == ZUNInputValidatorResultValid) return true;
    if (const auto message = validators->comment->defaultDescriptionForResult(result)) showInfoWithStatus(*message);
    return false;
}

void ZUNInputCommentViewController::sendComment() {
    ZUN_ASSERT_MAIN_THREAD();
    if ((!inputTextView_ || inputTextView_->text().empty()) && pickedImageCount() == 0) return;
    makeUploader();
    const auto sending = manager_->uploader;
    if (willUploadBlock) willUploadBlock(sending);
    // Nothing when the owner has started it already.
    sending->upload();
    ZUNCommentComposeManager::recordSendTime();
    clearTargets();
    manager_->nilReplyTargetDraftPending = true;
}

std::vector<std::shared_ptr<ZUNImageUploader>> ZUNInputCommentViewController::pickedImages() const {
    return pickedImageViewController_ ? pickedImageViewController_->images()
                                      : std::vector<std::shared_ptr<ZUNImageUploader>>();
}

void ZUNInputCommentViewController::makeUploader() {
    ZUN_ASSERT_MAIN_THREAD();
    (void)manager_->makeUploader(composedText(), pickedImages());
}

// MARK: Reply target and drafts

void ZUNInputCommentViewController::setTargetCommentModelToReply(std::shared_ptr<ZUNCommentModel> comment,
                                                                 std::shared_ptr<NSObject> reference) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& m = *manager_;
    if (sameIdentifier(comment, m.replyTarget) && reference == m.replyReference) return;
    updateDraftOrUploader();
    // Rows of the same comment keep the text.
    if (!sameIdentifier(m.replyTarget, comment)) clearTargets();
    m.replyTarget = std::move(comment);
    m.replyReference = std::move(reference);
    updateInputTextViewPlaceholder();
    if (m.replyTarget || m.replyReference) {
        updateUIWithDraftOrUploader();
    } else {
        // The object's own draft comes when editing next begins.
        m.nilReplyTargetDraftPending = true;
    }
}

void ZUNInputCommentViewController::clearTargets() {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->clearTargets();
    buddyScrollView.reset();
    buddyScrollViewRectToShow = CGRectZero;
    if (!isViewLoaded()) return;
    inputTextView_->setText(std::string());
    setPickedImages({});
    updateUI();
}

std::shared_ptr<ZUNCommentDraftLoader> ZUNInputCommentViewController::makeDraft() const {
    return manager_->makeDraft(composedText(), pickedImages());
}

void ZUNInputCommentViewController::updateDraftOrUploader() {
    // Also from the destructor: nothing here may reach for this object later.
    manager_->saveDraft(composedText(), pickedImages(), currentHasContent());
}

void ZUNInputCommentViewController::updateUIWithDraftOrUploader() {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->checkLastReplyFailure = checkLastReplyFailure;
    std::weak_ptr<ZUNInputCommentViewController> weakSelf = self<ZUNInputCommentViewController>();
    manager_->loadDraft([weakSelf](const auto& draft, const auto& failed) {
        const auto controller = weakSelf.lock();
        // Never over what the user has begun meanwhile.
        if (!controller || controller->currentHasContent()) return;
        controller->inputTextView_->setText(draft->content);
        controller->setPickedImages(draft->images);
        controller->updateUI();
        if (failed) controller->manager_->uploader = failed;
    });
}

// MARK: Keyboard

void ZUNInputCommentViewController::observeKeyboardChange(bool follow, bool applyAtOnce) {
    if (!follow) {
        zun_removeKeyboardFrameChangeAlongSideAnimationForKey(*this, kKeyboardAnimationKey);
        return;
    }
    std::weak_ptr<ZUNInputCommentViewController> weakSelf = self<ZUNInputCommentViewController>();
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *this, bindWeak(weakSelf, &ZUNInputCommentViewController::keyboardFrameWillChange), kKeyboardAnimationKey,
        applyAtOnce);
}

void ZUNInputCommentViewController::keyboardFrameWillChange(CGRect keyboardFrame) {
    if (state_ == ZUNInputCommentStateEmoji) return;
    inputPanelHeight_ = std::max<CGFloat>(0, screenBounds().size.height - CGRectGetMinY(keyboardFrame));
    adjustInputViewHeightAnimated(false);
}

void ZUNInputCommentViewController::keyboardWillShow(const NSNotification& notification) {
    keyboardFrameNotificationUserInfo_ = notification.userInfo();
}

void ZUNInputCommentViewController::keyboardWillHide(const NSNotification&) {}

CGRect ZUNInputCommentViewController::keyboardEndFrame() const {
    if (!keyboardFrameNotificationUserInfo_.is_object() ||
        !keyboardFrameNotificationUserInfo_.contains(UIKeyboardFrameEndUserInfoKey))
        return CGRectZero;
    CGRect frame =
        PlatformKeyboard::rectFromValue(keyboardFrameNotificationUserInfo_.at(UIKeyboardFrameEndUserInfoKey));
    // The container always takes the bar's bounds.
    const CGFloat barHeight = inputViewContainerView_ ? inputViewContainerView_->bounds().size.height : 0;
    frame.origin.y -= barHeight;
    frame.size.height += barHeight;
    return frame;
}

void ZUNInputCommentViewController::suppressTextViewMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    ++textViewUpdatePending_;
    observeKeyboardChange(false, false);
}

void ZUNInputCommentViewController::unsuppressTextViewMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    --textViewUpdatePending_;
    if (textViewUpdatePending_ <= 0) observeKeyboardChange(true, false);
}

void ZUNInputCommentViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewWillAppear(animated);
    observeKeyboardChange(true, true);
}

void ZUNInputCommentViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidAppear(animated);
    if (observingKeyboardNotifications_) return;
    observingKeyboardNotifications_ = true;
    auto center = NSNotificationCenter::defaultCenter();
    auto strong = self<ZUNInputCommentViewController>();
    center->addObserver(strong, &ZUNInputCommentViewController::keyboardWillShow, UIKeyboardWillShowNotification);
    center->addObserver(strong, &ZUNInputCommentViewController::keyboardWillHide, UIKeyboardWillHideNotification);
}

void ZUNInputCommentViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewWillDisappear(animated);
    observeKeyboardChange(false, false);
}

void ZUNInputCommentViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidDisappear(animated);
    observeKeyboardChange(false, false);
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    observingKeyboardNotifications_ = false;
}

void ZUNInputCommentViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    adjustInputViewHeightAnimated(false);
}

// MARK: Height

CGFloat ZUNInputCommentViewController::textHeight() const {
    return field_->textHeight();
}

CGFloat ZUNInputCommentViewController::properHeight() const {
    const auto& style = sheet();
    const UIEdgeInsets insets = style->inputCommentTextFieldEdgeInsets();
    const CGFloat above = state_ != ZUNInputCommentStateIdle ? style->inputCommentToolbarHeight() : insets.top;
    const CGFloat text = isViewLoaded() ? textHeight() : style->inputCommentTextFieldMinimumHeight();
    return text + above + insets.bottom;
}

void ZUNInputCommentViewController::adjustInputViewHeightAnimated(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || adjustingHeight_) return;
    const auto bar = view();
    if (!bar->window()) return;
    adjustingHeight_ = true;
    const auto& style = sheet();
    const UIEdgeInsets insets = style->inputCommentTextFieldEdgeInsets();
    inputViewContainerView_->layoutIfNeeded();
    const CGFloat text = textHeight();
    const CGFloat above =
        state_ != ZUNInputCommentStateIdle && shouldShowToolbar() ? style->inputCommentToolbarHeight() : insets.top;
    const CGFloat height = text + above + insets.bottom + inputPanelHeight_;
    const auto apply = [&] {
        field_->setTextHeight(text, insets.bottom + inputPanelHeight_);
        CGRect frame = bar->frame();
        frame.origin.y -= height - frame.size.height;
        frame.size.height = height;
        bar->setFrame(frame);
        inputViewContainerView_->setFrame(bar->bounds());
        inputTextView_->layoutIfNeeded();
        bar->layoutIfNeeded();
        if (inputTextViewHeightChangedBlock) inputTextViewHeightChangedBlock(animated, height);
        bar->setAlpha(state_ == ZUNInputCommentStateIdle && hideAutomatically_ ? 0 : 1);
    };
    if (animated) {
        UIView::animateWithDuration(kHeightAnimationDuration, 0, 1, 0, kHeightAnimationOptions, apply, nullptr);
    } else {
        apply();
    }
    adjustingHeight_ = false;
}

void ZUNInputCommentViewController::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    updateToolbar();
    updatePickedImageView();
    updateInputTextViewPlaceholder();
    updateDismissButton();
    adjustInputViewHeightAnimated(true);
}

void ZUNInputCommentViewController::updateToolbar() {
    toolbar_->update(shouldShowToolbar(), canSendImage_, state_ == ZUNInputCommentStateEmoji);
}

void ZUNInputCommentViewController::updateAddImageButton() {
    toolbar_->addImageButton()->setEnabled(canSendImage_ && pickedImageCount() < maximumImageCount);
}

void ZUNInputCommentViewController::updatePickedImageView() {
    suppressTextViewMessage();
    const std::size_t count = pickedImageCount();
    pickedImageContainerView_->layoutForPictures(count);
    // Pictures alone may be sent: the Send key works on an empty text then.
    const bool enablesReturnKey = count == 0;
    if (inputTextView_->traits().enablesReturnKeyAutomatically != enablesReturnKey) {
        inputTextView_->traits().enablesReturnKeyAutomatically = enablesReturnKey;
        if (inputTextView_->isFirstResponder()) {
            // The keyboard stays up while its Send key is refreshed.
            PlatformKeyboard::HandOver handOver;
            inputTextView_->resignFirstResponder();
            inputTextView_->becomeFirstResponder();
        }
    }
    unsuppressTextViewMessage();
}

void ZUNInputCommentViewController::updateDismissButton() {
    const bool dim = pickedImageCount() > 0 && state_ != ZUNInputCommentStateIdle;
    const auto button = dismissKeyboardButton_;
    const auto color = dim ? sheet()->colorOfHighlightedMaskOnDarkBackground() : UIColor::clearColor();
    UIView::animateWithDuration(
        kHeightAnimationDuration, 0, 1, 0, UIViewAnimationOptionBeginFromCurrentState,
        [&] { button->setBackgroundColor(color); }, nullptr);
}

// MARK: Hit testing

std::optional<bool> ZUNInputCommentViewController::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    if (!isViewLoaded()) return std::nullopt;
    if (CGRectContainsPoint(view()->bounds(), point)) return true;
    if (shouldShowToolbar() && pickedImageContainerView_->alpha() > 0 &&
        CGRectContainsPoint(pickedImageContainerView_->frame(), point))
        return true;
    if (dismissKeyboardButton_->isEnabled() && state_ != ZUNInputCommentStateIdle &&
        CGRectContainsPoint(dismissKeyboardButton_->frame(), point))
        return true;
    return false;
}

// MARK: Placeholder and editing

std::string ZUNInputCommentViewController::defaultPlaceholder() const {
    return manager_->defaultPlaceholder();
}

void ZUNInputCommentViewController::updateInputTextViewPlaceholder() {
    if (isViewLoaded()) setPlaceholderToInputTextView(manager_->placeholder());
}

void ZUNInputCommentViewController::setPlaceholderToInputTextView(const std::string& placeholder) {
    field_->setPlaceholder(placeholder);
}

void ZUNInputCommentViewController::scrollInputTextViewToSelection() {
    if (inputTextView_->text().empty()) return;
    scrollRangeToVisible(*inputTextView_, inputTextView_->selectedRange());
}

void ZUNInputCommentViewController::beginComment() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto bar = view();
    if (auto superview = bar->superview()) superview->bringSubviewToFront(bar);
    invisibleCommentButton_->setHidden(true);
    updateUI();
    if (buddyScrollView.lock()) {
        auto strong = self<ZUNInputCommentViewController>();
        dispatch_after(after(kBuddyScrollDelay), dispatch_get_main_queue(), [strong] {
            if (auto scrollView = strong->buddyScrollView.lock())
                scrollView->scrollRectToVisible(strong->buddyScrollViewRectToShow, true);
        });
    }
    if (!manager_->replyTarget && !manager_->replyReference) updateUIWithDraftOrUploader();
    manager_->nilReplyTargetDraftPending = false;
}

void ZUNInputCommentViewController::endComment() {
    ZUN_ASSERT_MAIN_THREAD();
    invisibleCommentButton_->setHidden(false);
    updateUI();
    if (aboutToSendComment_) {
        // The comment goes now: its draft with it.
        manager_->removeDraft();
    }
}

bool ZUNInputCommentViewController::textViewShouldBeginEditing(const std::shared_ptr<UITextView>&) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) return true;
    auto strong = self<ZUNInputCommentViewController>();
    login->presentLoginPopUpViewControllerFromViewController(
        strong,
        [strong](const auto&, const auto&) {
            dispatch_async(dispatch_get_main_queue(), [strong] { strong->enterState(ZUNInputCommentStateTyping); });
        },
        [strong] { strong->clearTargets(); });
    enterState(ZUNInputCommentStateIdle);
    return false;
}

void ZUNInputCommentViewController::textViewDidBeginEditing(const std::shared_ptr<UITextView>&) {
    if (!textViewMessageSuppressed()) beginComment();
}

void ZUNInputCommentViewController::textViewDidEndEditing(const std::shared_ptr<UITextView>&) {
    if (!textViewMessageSuppressed()) endComment();
}

bool ZUNInputCommentViewController::textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange,
                                                                    const std::string& text) {
    if (text == "\n") {
        trySendComment();
        return false;
    }
    return true;
}

void ZUNInputCommentViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    updateUI();
    scrollInputTextViewToSelection();
}

// MARK: Pictures

void ZUNInputCommentViewController::addImageButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    suppressTextViewMessage();
    inputEmojiViewController_->view()->setHidden(true);
    toolbar_->addImageButton()->setUserInteractionEnabled(false);
    auto strong = self<ZUNInputCommentViewController>();
    dispatch_after(after(kPickerDelay), dispatch_get_main_queue(), [strong] {
        strong->toolbar_->addImageButton()->setUserInteractionEnabled(true);
        const long remaining = std::max<long>(
            0, static_cast<long>(strong->maximumImageCount) - static_cast<long>(strong->pickedImageCount()));
        ZUNPhotoPicker::picker()->pickPhotoFromViewController(
            strong, remaining, [strong](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& assets) {
                strong->unsuppressTextViewMessage();
                if (strong->state_ == ZUNInputCommentStateTyping) {
                    strong->inputTextView_->becomeFirstResponder();
                } else {
                    strong->inputEmojiViewController_->view()->setHidden(false);
                }
                if (!assets || assets->empty()) return;
                std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
                for (const auto& asset : *assets) {
                    if (auto uploader = ZUNImageUploader::initWithAsset(asset)) uploaders.push_back(uploader);
                }
                if (strong->pickedImageCount() > 0) {
                    strong->appendImages(uploaders);
                } else {
                    strong->setPickedImages(std::move(uploaders));
                }
            });
    });
}
