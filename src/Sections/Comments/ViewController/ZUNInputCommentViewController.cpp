#include "Sections/Comments/ViewController/ZUNInputCommentViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/UIView+ZUNSeperatorLine.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Router/ZUNLaunchLog.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Sections/Comments/Model/ZUNCommentConfigModel.h"
#include "Sections/Comments/Model/ZUNCommentModel.h"
#include "Sections/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Comments/ViewController/ZUNInputCommentViewControllerLeftViewManager.h"
#include "Sections/Emoji/Model/ZUNEmojiPack.h"
#include "Sections/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"
#include "Sections/PhotoPicking/ViewController/ZUNPhotoPicker.h"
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

std::optional<std::string> identifierOf(const std::shared_ptr<ZUNCommentModel>& comment) {
    return comment ? comment->identifier : std::nullopt;
}

// What the store calls work on: a copy of the comment fields with the row id,
// so the composer may edit its uploader while a store call reads the copy.
std::shared_ptr<ZUNCommentModelUploader> storeCopy(const ZUNCommentModelUploader& uploader) {
    auto copy = std::make_shared<ZUNCommentModelUploader>();
    copy->userId = uploader.userId;
    copy->targetId = uploader.targetId;
    copy->type = uploader.type;
    copy->content = uploader.content;
    copy->images = uploader.images;
    copy->parent = uploader.parent;
    copy->tag = uploader.tag;
    copy->setIdendifier(uploader.idendifier());
    return copy;
}

// The send time belongs to the logged-in user: any change of user forgets it.
// Registered once, with a target that lives for the process.
void forgetSendTimeAtEveryLoginChange() {
    static std::shared_ptr<NSObject>* target = nullptr;
    if (target) return;
    target = new std::shared_ptr<NSObject>(std::make_shared<NSObject>());
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(*target, [](const auto&, const auto&) {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(ZUNInputCommentViewController::kSendTimeKey);
    });
}

constexpr UIViewAnimationOptions kHeightAnimationOptions =
    UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState;

}  // namespace

std::shared_ptr<ZUNInputCommentViewController> ZUNInputCommentViewController::create() {
    return std::make_shared<ZUNInputCommentViewController>();
}

ZUNInputCommentViewController::ZUNInputCommentViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    forgetSendTimeAtEveryLoginChange();
}

ZUNInputCommentViewController::~ZUNInputCommentViewController() {
    // What was typed survives as a draft.
    updateDraftOrUploader();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<DispatchQueue> ZUNInputCommentViewController::draftQueue() {
    // Lives for the process: store calls may still run at its end.
    static auto* queue =
        new dispatch_queue_t(dispatch_queue_create("ZUNInputCommentViewController drafts", DISPATCH_QUEUE_SERIAL));
    return *queue;
}

namespace {

// Takes the draft of a key out of the store, on the drafts queue.
void removeStoredDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) {
    dispatch_async(ZUNInputCommentViewController::draftQueue(), [draft] {
        ZUNLaunchLog::storeWrite(ZUNCommentModelUploaderDatabase::removeCommentDraftModel(draft), "comment drafts",
                                 "draft not removed");
    });
}

}  // namespace

std::string ZUNInputCommentViewController::currentUserId() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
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
    targetCommentModelToReply_.reset();
    targetReferenceCommentModelOrUploader_.reset();
    inputTextView_->setText(std::string());
    uploader_.reset();
    buddyScrollView.reset();
    buddyScrollViewRectToShow = CGRectZero;
    ++*sequence_;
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

    // 2. The text field.
    inputViewContainerView_ = std::make_shared<UIView>(bar->bounds());
    inputViewContainerView_->setClipsToBounds(true);
    bar->addSubview(inputViewContainerView_);
    zun_createSeperatorLineAtPosition(inputViewContainerView_, 0, style->colorOfSeperatorOnLightBackground());
    bar->setBackgroundColor(style->inputCommentTextFieldBorderColor());

    inputTextView_ = ZUNWarningLengthFlowRichTextView::initWithFrame(CGRectZero);
    inputViewContainerView_->addSubview(inputTextView_);
    const CGFloat minimumHeight = style->inputCommentTextFieldMinimumHeight();
    ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(inputViewContainerView_).offset(-insets.right);
    });
    textViewLeadingConstraint_ = ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
                                     make.leading().equalTo(inputViewContainerView_).offset(insets.left);
                                 }).front();
    textViewBottomConstraint_ = ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
                                    make.bottom().equalTo(inputViewContainerView_).offset(-(insets.bottom));
                                }).front();
    textViewHeightConstraint_ = ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
                                    make.height().equalTo(minimumHeight + insets.top + insets.bottom);
                                }).front();
    inputTextView_->setTextColor(style->colorOfDarkerText());
    inputTextView_->setFont(UIFont::systemFontOfSize(15));
    inputTextView_->setReturnKeyType(UIReturnKeyType::Send);
    inputTextView_->traits().enablesReturnKeyAutomatically = false;
    auto parser = std::make_shared<ZUNRevavEmojiTextParser>();
    parser->setInputting(true);
    inputTextView_->setTextParser(parser);
    inputTextView_->setDelegate(self<ZUNInputCommentViewController>());
    inputTextView_->setScrollsToTop(false);
    inputTextView_->setBackgroundColor(style->inputCommentTextFieldBackgroundColor());
    inputTextView_->layer()->setCornerRadius(style->inputCommentTextFieldCornerRadius());
    inputTextView_->layer()->setBorderWidth(style->lengthOf1px());
    inputTextView_->layer()->setBorderColor(style->colorOfSeperatorOnLightBackground()->CGColor());
    inputTextView_->setClipsToBounds(true);
    const CGFloat verticalInset = (minimumHeight - inputTextView_->font()->pointSize()) / 2;
    inputTextView_->setTextContainerInset(UIEdgeInsetsMake(verticalInset, 4, verticalInset, 4));
    if (auto validators = ZUNInputValidatorModel::currentModel(); validators && validators->comment) {
        if (validators->comment->maxLength > 0) {
            inputTextView_->setLengthThreshold(validators->comment->maxLength);
            inputTextView_->setWarningStateChangedBlock([](bool) {});
        }
    }

    // 3. The placeholder.
    inputViewPlaceholderLabel_ = std::make_shared<UILabel>();
    inputViewPlaceholderLabel_->setTextColor(style->colorOfLessDarkText());
    inputViewPlaceholderLabel_->setFont(UIFont::systemFontOfSize(12));
    inputViewContainerView_->addSubview(inputViewPlaceholderLabel_);
    ConstraintBuilder::make(inputViewPlaceholderLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(inputTextView_)).offset(4);
        make.centerY().equalTo(inputTextView_);
    });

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
    toolBarScrollView_ = std::make_shared<UIScrollView>();
    toolBarScrollView_->setScrollsToTop(false);
    inputViewContainerView_->addSubview(toolBarScrollView_);
    ConstraintBuilder::make(toolBarScrollView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(inputViewContainerView_);
        make.bottom().equalTo(ViewAttribute::top(inputTextView_));
        make.height().equalTo(style->inputCommentToolbarHeight());
    });
    toolBarContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    toolBarScrollView_->addSubview(toolBarContainerView_);
    ConstraintBuilder::make(toolBarContainerView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(toolBarScrollView_);
        make.height().equalTo(style->inputCommentToolbarHeight());
    });
    addImageButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_album"), UIControlStateNormal);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_album_pressed"), UIControlStateHighlighted);
    addImageButton_->setImage(UIImage::imageNamed("btn_comment_album_disable"), UIControlStateDisabled);
    addEmojiButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    for (const auto& button : {addImageButton_, addEmojiButton_}) {
        button->setContentEdgeInsets(style->inputCommentToolbarButtonContentInsets());
        zun_addTransitionToNormalStateBehavior(button);
        toolBarContainerView_->addSubview(button, UIEdgeInsetsZero);
    }
    addImageButton_->addTarget(
        self<NSObject>(),
        [weakSelf](auto&) {
            if (auto controller = weakSelf.lock()) controller->addImageButtonTouched();
        },
        UIControlEventTouchUpInside);
    addEmojiButton_->addTarget(
        self<NSObject>(),
        [weakSelf](auto&) {
            if (auto controller = weakSelf.lock()) controller->emojiButtonTouched();
        },
        UIControlEventTouchUpInside);
    updateToolbar();

    // 6. Everything above the bar, dimmed while pictures wait.
    dismissKeyboardButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    dismissKeyboardButton_->setFrame(CGRectMake(0, -screen.size.height, screen.size.width, screen.size.height));
    bar->addSubview(dismissKeyboardButton_);
    dismissKeyboardButton_->addTarget(
        self<NSObject>(),
        [weakSelf](auto&) {
            if (auto controller = weakSelf.lock()) controller->dismissKeyboardButtonTouched();
        },
        UIControlEventTouchUpInside);

    // 7. The picked pictures, floating above the bar.
    pickedImageViewController_ = ZUNInputPickedImageViewController::create();
    addChildViewController(pickedImageViewController_);
    pickedImageContainerView_ = std::make_shared<UIView>(CGRectMake(0, -100, 100, 100));
    pickedImageContainerView_->setAlpha(0);
    bar->addSubview(pickedImageContainerView_);
    pickedImageBorderImageView_ = std::make_shared<UIImageView>(CGRectZero);
    pickedImageBorderImageView_->setImage(UIImage::imageNamed("bg_popup_picture"));
    pickedImageContainerView_->addSubview(pickedImageBorderImageView_);
    ConstraintBuilder::make(pickedImageBorderImageView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(pickedImageContainerView_); });
    const auto strip = pickedImageViewController_->view();
    pickedImageContainerView_->addSubview(strip);
    ConstraintBuilder::make(strip, [&](ConstraintMaker& make) {
        make.edges().equalTo(pickedImageContainerView_).insets(style->inputCommentPickedItemViewInsets());
    });
    pickedImageViewController_->didMoveToParentViewController(self<UIViewController>());
    pickedImageViewController_->imageDiscardedBlock = [weakSelf](long) {
        auto controller = weakSelf.lock();
        if (!controller) return;
        controller->updatePickedImageView();
        controller->updateAddImageButton();
        controller->updateDismissButton();
    };
    pickedImageViewController_->willPresentImageBlock = [weakSelf] {
        if (auto controller = weakSelf.lock()) controller->suppressTextViewMessage();
    };
    pickedImageViewController_->didDismissImageBlock = [weakSelf] {
        if (auto controller = weakSelf.lock()) controller->unsuppressTextViewMessage();
    };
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
    inputEmojiViewController_->sendButtonTouchedBlock = [weakSelf] {
        if (auto controller = weakSelf.lock()) controller->trySendComment();
    };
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
    const bool sameTarget = !objId_.empty() && !type_.empty() && objId == objId_ && type == type_;
    if (!sameTarget) {
        UIView::performWithoutAnimation([this] { setTargetCommentModelToReply(nullptr, nullptr); });
        tagChangedByUser_ = false;
    }
    const bool typeChanged = type != type_;
    objId_ = objId;
    type_ = type;
    tag_ = std::move(tag);
    if (typeChanged) {
        // A side chooser of the old type does not stay on a target of another.
        if (leftViewManager_) setLeftView(nullptr);
        leftViewManager_ = ZUNInputCommentViewControllerLeftViewManager::leftViewManagerForType(type_);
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
    tag_ = tag;
    if (isViewLoaded()) updateInputTextViewPlaceholder();
    if (leftViewManager_) leftViewManager_->updateLeftView();
    return true;
}

CGFloat ZUNInputCommentViewController::textLeadingInset() const {
    return leftView_ ? leftView_->frame().size.width : sheet()->inputCommentTextFieldEdgeInsets().left;
}

void ZUNInputCommentViewController::updateTextViewLeading() {
    if (textViewLeadingConstraint_) textViewLeadingConstraint_->setConstant(textLeadingInset());
}

void ZUNInputCommentViewController::setLeftView(std::shared_ptr<UIView> leftView) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(leftView);
    if (leftView_) {
        const UIEdgeInsets insets = sheet()->inputCommentTextFieldEdgeInsets();
        const CGFloat width = leftView_->frame().size.width;
        inputViewContainerView_->addSubview(leftView_);
        ConstraintBuilder::remake(leftView_, [&](ConstraintMaker& make) {
            make.leading().equalTo(inputViewContainerView_);
            make.top().equalTo(ViewAttribute::top(inputTextView_)).offset(-insets.top);
            make.bottom().equalTo(ViewAttribute::bottom(inputTextView_)).offset(insets.bottom);
            make.width().equalTo(width);
        });
        leftView_->superview()->sendSubviewToBack(leftView_);
    }
    updateTextViewLeading();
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
    if (objId_.empty() || type_.empty()) return;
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
    const auto config = ZUNCommentConfigModel::currentModel();
    const double interval = config ? config->interval : 0;
    const double last = NSUserDefaults::standardUserDefaults()->doubleForKey(kSendTimeKey);
    // A clock set back counts as no time passed.
    if (last != 0 && interval > NSDate::date().timeIntervalSince1970() - last) {
        showInfoWithStatus(config->intervalHint);
        return false;
    }
    return true;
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
    const auto sending = uploader_;
    if (willUploadBlock) willUploadBlock(sending);
    // Nothing when the owner has started it already.
    sending->upload();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setDouble(NSDate::date().timeIntervalSince1970(), kSendTimeKey);
    (void)defaults->synchronize();
    clearTargets();
    nilReplyTargetDraftPending_ = true;
}

void ZUNInputCommentViewController::makeUploader() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uploader_) uploader_ = std::make_shared<ZUNCommentModelUploader>();
    uploader_->targetId = objId_;
    uploader_->type = type_;
    uploader_->content = composedText();
    uploader_->parent = targetCommentModelToReply_;
    uploader_->userId = currentUserId();
    uploader_->tag = tag_;
    uploader_->images = pickedImageViewController_ ? pickedImageViewController_->images()
                                                   : std::vector<std::shared_ptr<ZUNImageUploader>>();
}

// MARK: Reply target and drafts

void ZUNInputCommentViewController::setTargetCommentModelToReply(std::shared_ptr<ZUNCommentModel> comment,
                                                                 std::shared_ptr<NSObject> reference) {
    ZUN_ASSERT_MAIN_THREAD();
    if (sameIdentifier(comment, targetCommentModelToReply_) && reference == targetReferenceCommentModelOrUploader_)
        return;
    updateDraftOrUploader();
    // Rows of the same comment keep the text.
    if (!sameIdentifier(targetCommentModelToReply_, comment)) clearTargets();
    targetCommentModelToReply_ = std::move(comment);
    targetReferenceCommentModelOrUploader_ = std::move(reference);
    updateInputTextViewPlaceholder();
    if (targetCommentModelToReply_ || targetReferenceCommentModelOrUploader_) {
        updateUIWithDraftOrUploader();
    } else {
        // The object's own draft comes when editing next begins.
        nilReplyTargetDraftPending_ = true;
    }
}

void ZUNInputCommentViewController::clearTargets() {
    ZUN_ASSERT_MAIN_THREAD();
    targetCommentModelToReply_.reset();
    targetReferenceCommentModelOrUploader_.reset();
    uploader_.reset();
    buddyScrollView.reset();
    buddyScrollViewRectToShow = CGRectZero;
    ++*sequence_;
    if (!isViewLoaded()) return;
    inputTextView_->setText(std::string());
    setPickedImages({});
    updateUI();
}

std::shared_ptr<ZUNCommentDraftLoader> ZUNInputCommentViewController::makeDraft() const {
    auto draft = std::make_shared<ZUNCommentDraftLoader>();
    draft->userId = currentUserId();
    draft->targetId = objId_;
    draft->type = type_;
    draft->parent = identifierOf(targetCommentModelToReply_);
    draft->content = composedText();
    if (pickedImageViewController_) draft->images = pickedImageViewController_->images();
    return draft;
}

void ZUNInputCommentViewController::updateDraftOrUploader() {
    // Also from the destructor: nothing here may reach for this object later.
    if (objId_.empty() || type_.empty()) return;
    const auto draft = makeDraft();
    const bool hasContent = currentHasContent();
    const bool pending = nilReplyTargetDraftPending_;
    if (uploader_) {
        if (hasContent) {
            // The failed reply keeps what was edited, pictures too.
            uploader_->content = draft->content;
            uploader_->images = draft->images;
            dispatch_async(draftQueue(), [copy = storeCopy(*uploader_)] {
                ZUNLaunchLog::storeWrite(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(copy),
                                         "comment uploads", "edited failed reply not saved");
            });
        } else if (!pending) {
            dispatch_async(draftQueue(), [copy = storeCopy(*uploader_)] {
                ZUNLaunchLog::storeWrite(ZUNCommentModelUploaderDatabase::removeCommentModelUploader(copy),
                                         "comment uploads", "emptied failed reply not removed");
            });
        }
        return;
    }
    if (hasContent) {
        dispatch_async(draftQueue(), [draft] {
            ZUNLaunchLog::storeWrite(ZUNCommentModelUploaderDatabase::saveCommentDraftModel(draft), "comment drafts",
                                     "draft not saved");
        });
    } else if (!pending) {
        removeStoredDraft(draft);
    }
}

void ZUNInputCommentViewController::updateUIWithDraftOrUploader() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto key = makeDraft();
    const auto replyTarget = targetCommentModelToReply_;
    const bool checkFailure = checkLastReplyFailure;
    const auto sequence = sequence_;
    const std::uint64_t started = sequence->load();
    std::weak_ptr<ZUNInputCommentViewController> weakSelf = self<ZUNInputCommentViewController>();
    dispatch_async(draftQueue(), [=] {
        if (sequence->load() != started) return;
        const std::string userId = key->userId.value_or("");
        const std::string targetId = key->targetId.value_or("");
        const std::string type = key->type.value_or("");
        std::shared_ptr<ZUNCommentDraftLoader> draft =
            ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId(userId, targetId, type, key->parent);
        std::shared_ptr<ZUNCommentModelUploader> failed;
        if (!draft && replyTarget && checkFailure) {
            const auto stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(
                userId, targetId, type, replyTarget->identifier);
            if (!stored.empty()) {
                failed = stored.back();
                draft = failed->asCommentDraft();
            }
        }
        dispatch_async(dispatch_get_main_queue(), [=] {
            const auto controller = weakSelf.lock();
            if (!controller || sequence->load() != started || !draft) return;
            // Never over what the user has begun meanwhile.
            if (!controller->currentHasContent()) {
                controller->inputTextView_->setText(draft->content);
                controller->setPickedImages(draft->images);
                controller->updateUI();
                if (failed) controller->uploader_ = failed;
            }
            // Taken out of the store; the next save puts it back.
            removeStoredDraft(draft);
        });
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
        *this,
        [weakSelf](CGRect keyboardFrame) {
            if (auto controller = weakSelf.lock()) controller->keyboardFrameWillChange(keyboardFrame);
        },
        kKeyboardAnimationKey, applyAtOnce);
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
    const auto& style = sheet();
    inputTextView_->layoutIfNeeded();
    const CGFloat width = inputTextView_->bounds().size.width;
    const CGFloat content = inputTextView_->sizeThatFits(CGSizeMake(width, 0)).height;
    return std::max(std::min(content, style->inputCommentTextFieldMaximumHeight()),
                    style->inputCommentTextFieldMinimumHeight());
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
        textViewHeightConstraint_->setConstant(text);
        textViewBottomConstraint_->setConstant(-(insets.bottom + inputPanelHeight_));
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
    toolBarScrollView_->setHidden(!shouldShowToolbar());
    addImageButton_->setEnabled(canSendImage_);
    const bool emoji = state_ == ZUNInputCommentStateEmoji;
    addEmojiButton_->setImage(UIImage::imageNamed(emoji ? "btn_comment_keyboard" : "btn_comment_sticker"),
                              UIControlStateNormal);
    addEmojiButton_->setImage(
        UIImage::imageNamed(emoji ? "btn_comment_keyboard_pressed" : "btn_comment_sticker_pressed"),
        UIControlStateHighlighted);
}

void ZUNInputCommentViewController::updateAddImageButton() {
    addImageButton_->setEnabled(canSendImage_ && pickedImageCount() < maximumImageCount);
}

void ZUNInputCommentViewController::updatePickedImageView() {
    suppressTextViewMessage();
    const auto& style = sheet();
    const std::size_t count = pickedImageCount();
    const CGFloat alpha = count >= 1 ? 1 : 0;
    CGRect frame = pickedImageContainerView_->frame();
    if (count >= 1) {
        const UIEdgeInsets itemInsets = style->inputCommentPickedItemViewInsets();
        const CGSize strip = pickedImageViewController_->view()->intrinsicContentSize();
        const CGFloat spacing = style->lengthOfHorizontalSpacing1();
        frame.origin.x = spacing;
        frame.size.width = std::min(strip.width, screenBounds().size.width - 2 * (spacing + itemInsets.left));
        frame.size.height = strip.height + itemInsets.bottom;
        frame.origin.y = -(style->inputCommentPickedImageViewBottomMargin() + frame.size.height);
    }
    const auto container = pickedImageContainerView_;
    if (container->alpha() == alpha) {
        UIView::animateWithDuration(
            kPickedImageAnimationDuration, 0, 1, 0, 0,
            [&] {
                container->setFrame(frame);
                container->layoutIfNeeded();
            },
            nullptr);
    } else {
        container->setFrame(frame);
        container->layoutIfNeeded();
        UIView::animateWithDuration(
            kPickedImageAnimationDuration, 0, 1, 0, 0, [&] { container->setAlpha(alpha); }, nullptr);
    }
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
    return type_ == "expert-help-question" ? "我来回答" : "发表评论";
}

void ZUNInputCommentViewController::updateInputTextViewPlaceholder() {
    if (!isViewLoaded()) return;
    if (!targetCommentModelToReply_) {
        setPlaceholderToInputTextView(defaultPlaceholder());
        return;
    }
    const auto& user = targetCommentModelToReply_->user;
    setPlaceholderToInputTextView("回复" + (user && user->nickname ? *user->nickname : std::string()) + "：");
}

void ZUNInputCommentViewController::setPlaceholderToInputTextView(const std::string& placeholder) {
    inputViewPlaceholderLabel_->setText(placeholder);
    inputViewPlaceholderLabel_->setHidden(!inputTextView_->text().empty());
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
    if (!targetCommentModelToReply_ && !targetReferenceCommentModelOrUploader_) updateUIWithDraftOrUploader();
    nilReplyTargetDraftPending_ = false;
}

void ZUNInputCommentViewController::endComment() {
    ZUN_ASSERT_MAIN_THREAD();
    invisibleCommentButton_->setHidden(false);
    updateUI();
    if (aboutToSendComment_) {
        // The comment goes now: its draft with it.
        removeStoredDraft(makeDraft());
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
    addImageButton_->setUserInteractionEnabled(false);
    auto strong = self<ZUNInputCommentViewController>();
    dispatch_after(after(kPickerDelay), dispatch_get_main_queue(), [strong] {
        strong->addImageButton_->setUserInteractionEnabled(true);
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
