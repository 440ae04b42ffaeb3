#include "Sections/Chat/Composer/ZUNInputChatViewController.h"

#include <algorithm>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/UIImage+ZUNUpload.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Keyboard/ZUNAttachToKeyboardController.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Sections/Chat/Login/ZUNChatLoginManager.h"
#include "Sections/Chat/Model/WrenletConversation+ZUN.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Support/RichText/TextAttribute.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletMessageManager.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

dispatch_time_t inputChatAfter(double seconds) {
    return dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC));
}

ZUNCommentListStyleSheet* inputChatCommentSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

}  // namespace

ZUNInputChatSending& ZUNInputChatSending::shared() {
    static ZUNInputChatSending sending{
        [](const std::string& body, const std::shared_ptr<WrenletAccount>& to) {
            return ZUNChatLoginManager::manager()->sendMessage(body, to);
        },
        [](const std::shared_ptr<UIImage>& image, const std::shared_ptr<WrenletAccount>& to,
           const std::string& compatibleContent) {
            WrenletSDK::sharedSDK()->messageManager()->sendImage(image, to, compatibleContent);
        }};
    return sending;
}

std::shared_ptr<ZUNInputChatViewController> ZUNInputChatViewController::initWithChatAccount(
    const std::shared_ptr<WrenletAccount>& chatAccount) {
    if (!chatAccount) return nullptr;
    return std::make_shared<ZUNInputChatViewController>(chatAccount);
}

ZUNInputChatViewController::ZUNInputChatViewController(std::shared_ptr<WrenletAccount> chatAccount)
    : chatAccount_(std::move(chatAccount)) {}

ZUNInputChatViewController::~ZUNInputChatViewController() = default;

// MARK: Building

void ZUNInputChatViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    state_ = ZUNInputChatStateIdle;
    createComponents();
    attachToKeyboardController_ = ZUNAttachToKeyboardController::initWithTargetView(view());
    attachToKeyboardController_->update();
    // Every move or resize of the view reaches the chat page.
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    for (const char* key : {"bounds", "position", "frame"}) {
        view()->layer()->addObserver(std::weak_ptr<const void>(weak), key, NSKeyValueObservingOptionNew,
                                     [weak](const PlatformObservedChange&) {
                                         auto controller = weak.lock();
                                         if (controller && controller->properHeightChangedBlock)
                                             controller->properHeightChangedBlock();
                                     });
    }
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNInputChatViewController::loadDraft));
}

void ZUNInputChatViewController::createComponents() {
    const auto chat = ZUNChatStyleSheet::currentStyleSheet();
    const auto comment = inputChatCommentSheet();
    const UIEdgeInsets insets = comment->inputCommentTextFieldEdgeInsets();
    const CGFloat minimumHeight = comment->inputCommentTextFieldMinimumHeight();
    view()->setBounds(
        CGRect{{0, 0}, {UIScreen::mainScreen()->bounds().size.width, minimumHeight + insets.top + insets.bottom}});
    view()->setBackgroundColor(chat->colorOfBackground());
    createTopSeperatorView();
    createInputTextView();
    createToolbarView();
}

void ZUNInputChatViewController::createTopSeperatorView() {
    const auto chat = ZUNChatStyleSheet::currentStyleSheet();
    topSeperatorLineView_ = std::make_shared<UIView>();
    topSeperatorLineView_->setBackgroundColor(chat->colorOfSeperatorOnLightBackground());
    view()->addSubview(topSeperatorLineView_);
    ConstraintBuilder::make(topSeperatorLineView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(view());
        make.height().equalTo(chat->lengthOf1px());
    });
}

void ZUNInputChatViewController::createInputTextView() {
    const auto chat = ZUNChatStyleSheet::currentStyleSheet();
    const auto comment = inputChatCommentSheet();
    const UIEdgeInsets insets = comment->inputCommentTextFieldEdgeInsets();
    inputTextView_ = ZUNForwardingActionTextView::initWithFrame(CGRectZero);
    inputTextView_->setTextColor(chat->colorOfDarkerText());
    inputTextView_->setFont(chat->fontOfH3());
    inputTextView_->setReturnKeyType(UIReturnKeyType::Send);
    inputTextView_->traits().enablesReturnKeyAutomatically = true;
    auto parser = std::make_shared<ZUNRevavEmojiTextParser>();
    parser->setInputting(true);
    inputTextView_->setTextParser(parser);
    inputTextView_->setDelegate(self<ZUNInputChatViewController>());
    inputTextView_->setScrollsToTop(false);
    inputTextView_->setBackgroundColor(comment->inputCommentTextFieldBackgroundColor());
    inputTextView_->layer()->setCornerRadius(comment->inputCommentTextFieldCornerRadius());
    inputTextView_->layer()->setBorderColor(chat->colorOfSeperatorOnLightBackground()->CGColor());
    inputTextView_->layer()->setBorderWidth(chat->lengthOf1px());
    inputTextView_->setClipsToBounds(true);
    const CGFloat vertical =
        (chat->inputTextViewMinimumHeight() - insets.top - insets.bottom - inputTextView_->font()->pointSize()) * 0.5;
    inputTextView_->setTextContainerInset(UIEdgeInsetsMake(vertical, 4, vertical, 4));
    view()->addSubview(inputTextView_);
    ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(view()).offset(insets.left);
        make.trailing().equalTo(view()).offset(-insets.right);
    });
    textViewBottomConstraint_ = ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
                                    make.bottom().equalTo(view()).offset(-insets.bottom);
                                }).front();
    textViewHeightConstraint_ = ConstraintBuilder::make(inputTextView_, [&](ConstraintMaker& make) {
                                    make.height().equalTo(comment->inputCommentTextFieldMinimumHeight());
                                }).front();

    placeholderLabel_ = std::make_shared<UILabel>();
    placeholderLabel_->setText(std::string(kPlaceholderText));
    placeholderLabel_->setTextColor(chat->colorOfLessDarkText());
    placeholderLabel_->setFont(chat->fontOfH4());
    view()->addSubview(placeholderLabel_);
    ConstraintBuilder::make(placeholderLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(inputTextView_);
        make.leading().equalTo(ViewAttribute::leading(inputTextView_)).offset(4);
    });
}

void ZUNInputChatViewController::createToolbarView() {
    const auto comment = inputChatCommentSheet();
    toolBarScrollView_ = std::make_shared<UIScrollView>();
    toolBarScrollView_->setScrollsToTop(false);
    view()->addSubview(toolBarScrollView_);
    view()->sendSubviewToBack(toolBarScrollView_);
    ConstraintBuilder::make(toolBarScrollView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(view());
        make.height().equalTo(comment->inputCommentToolbarHeight());
    });
    toolBarContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    toolBarScrollView_->addSubview(toolBarContainerView_);
    ConstraintBuilder::make(toolBarContainerView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(toolBarScrollView_);
        make.height().equalTo(comment->inputCommentToolbarHeight());
    });
    imageButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    imageButton_->setImage(UIImage::imageNamed("btn_comment_album"), UIControlStateNormal);
    imageButton_->setImage(UIImage::imageNamed("btn_comment_album_disabled"), UIControlStateDisabled);
    imageButton_->setImage(UIImage::imageNamed("btn_comment_album_pressed"), UIControlStateHighlighted);
    emojiButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    for (const auto& button : {imageButton_, emojiButton_}) {
        button->setContentEdgeInsets(comment->inputCommentToolbarButtonContentInsets());
        zun_addTransitionToNormalStateBehavior(button);
        toolBarContainerView_->addSubview(button, UIEdgeInsetsZero);
    }
    imageButton_->addTarget(self<NSObject>(), bindWeak(weak, &ZUNInputChatViewController::imageButtonTouched),
                            UIControlEventTouchUpInside);
    emojiButton_->addTarget(self<NSObject>(), bindWeak(weak, &ZUNInputChatViewController::emojiButtonTouched),
                            UIControlEventTouchUpInside);
    updateToolbar();
}

void ZUNInputChatViewController::createEmojiPanel() {
    if (inputEmojiViewController_) return;
    const auto comment = inputChatCommentSheet();
    inputEmojiViewController_ = ZUNInputEmojiViewController::create();
    addChildViewController(inputEmojiViewController_);
    const auto panel = inputEmojiViewController_->view();
    view()->addSubview(panel);
    ConstraintBuilder::make(panel, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(view());
        make.top()
            .equalTo(ViewAttribute::bottom(inputTextView_))
            .offset(comment->inputCommentTextFieldEdgeInsets().bottom);
        make.height().equalTo(ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight());
    });
    inputEmojiViewController_->didMoveToParentViewController(self<UIViewController>());
    // Where a closed panel waits (under the box, outside the composer's
    // bounds), for the opening to move it from there.
    UIView::performWithoutAnimation([&] { view()->layoutIfNeeded(); });

    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    inputEmojiViewController_->charEmojiPickedBlock = bindWeak(weak, &ZUNInputChatViewController::emojiPicked);
    inputEmojiViewController_->backspacePickedBlock = [weak] {
        if (auto controller = weak.lock()) controller->inputTextView_->deleteBackward();
    };
    inputEmojiViewController_->sendButtonTouchedBlock = bindWeak(weak, &ZUNInputChatViewController::trySendMessage);
    inputEmojiViewController_->emoticonEmojiPickedBlock = [weak](const std::shared_ptr<ZUNEmojiPack>& pack,
                                                                 std::int64_t index) {
        auto controller = weak.lock();
        if (!controller || !pack) return;
        const std::string id = std::to_string(index);
        const auto tag = pack->tag(index);
        FlurryWrapper::logRevAvEventInPMWithId(id, tag);
        GaugewellWrapper::logRevAvEventInPMWithId(id, tag);
        controller->sendEmoticonMessageWithEmoticonPack(pack, index);
    };
    inputEmojiViewController_->currentEmojiGroupChangedBlock =
        bindWeak(weak, &ZUNInputChatViewController::updateInputTextViewTextColor);
}

void ZUNInputChatViewController::emojiPicked(const std::string& text, const std::shared_ptr<ZUNEmojiPack>& pack) {
    if (!pack) {
        FlurryWrapper::logEmojiInPM(text);
        GaugewellWrapper::logEmojiInPM(text);
    } else if (pack->name() == "revav_emoji") {
        FlurryWrapper::logStaticRevavInPM(text);
        GaugewellWrapper::logStaticRevavInPM(text);
    }
    inputTextView_->insertText(text);
}

// MARK: Layout and states

void ZUNInputChatViewController::updateLayout() {
    const auto comment = inputChatCommentSheet();
    const UIEdgeInsets insets = comment->inputCommentTextFieldEdgeInsets();
    const CGFloat minimumHeight = comment->inputCommentTextFieldMinimumHeight();
    const CGFloat maximumHeight = comment->inputCommentTextFieldMaximumHeight();
    const CGFloat panel = ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight();

    inputTextView_->layoutIfNeeded();
    const CGFloat content = inputTextView_->sizeThatFits(CGSize{inputTextView_->bounds().size.width, 0}).height;
    const CGFloat h = std::max(minimumHeight, std::min(maximumHeight, content));
    const CGFloat band = shouldShowToolbar() ? comment->inputCommentToolbarHeight() : insets.top;
    CGFloat height = h + insets.top + insets.bottom;
    CGFloat gap = insets.bottom;
    if (state_ == ZUNInputChatStateTyping) {
        height = h + insets.bottom + band;
    } else if (state_ == ZUNInputChatStateEmojiPanel) {
        height = h + insets.bottom + band + panel;
        gap = panel + insets.bottom;
    }
    textViewHeightConstraint_->setConstant(h);
    textViewBottomConstraint_->setConstant(-gap);

    // The box's bottom edge stays where it is on the screen.
    const auto root = view();
    const CGRect boxInWindow = inputTextView_->convertRect(inputTextView_->bounds(), nullptr);
    const CGFloat topInWindow = CGRectGetMaxY(boxInWindow) + gap - height;
    CGFloat top = topInWindow;
    if (const auto superview = root->superview()) {
        top = superview->convertPointFrom(CGPoint{0, topInWindow}, nullptr).y;
    }
    const CGRect frame = root->frame();
    root->setFrame(CGRect{{frame.origin.x, top}, {frame.size.width, height}});
    root->layoutIfNeeded();
}

void ZUNInputChatViewController::updateToolbar() {
    toolBarScrollView_->setHidden(!(shouldShowToolbar() && state_ != ZUNInputChatStateIdle));
    if (state_ == ZUNInputChatStateEmojiPanel) {
        emojiButton_->setImage(UIImage::imageNamed("btn_comment_keyboard"), UIControlStateNormal);
        emojiButton_->setImage(UIImage::imageNamed("btn_comment_keyboard_pressed"), UIControlStateHighlighted);
    } else {
        emojiButton_->setImage(UIImage::imageNamed("btn_comment_sticker"), UIControlStateNormal);
        emojiButton_->setImage(UIImage::imageNamed("btn_comment_sticker_pressed"), UIControlStateHighlighted);
    }
}

void ZUNInputChatViewController::updateInputTextViewTextColor() {
    if (!inputTextView_) return;
    const auto chat = ZUNChatStyleSheet::currentStyleSheet();
    const bool greyed = state_ == ZUNInputChatStateEmojiPanel && inputEmojiViewController_ &&
                        !inputEmojiViewController_->currentInputtingToTextView();
    inputTextView_->setTextColor(greyed ? chat->colorOfLessDarkText() : chat->colorOfDarkerText());
}

void ZUNInputChatViewController::setState(ZUNInputChatState state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == state_) return;
    (void)view();
    const ZUNInputChatState old = state_;
    // The panel is built when it first opens, and stays.
    if (state == ZUNInputChatStateEmojiPanel) createEmojiPanel();
    state_ = state;
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    UIView::animateWithDuration(0.5, 0, 1.0, 0,
                                UIViewAnimationOptionBeginFromCurrentState | UIViewAnimationOptionAllowUserInteraction,
                                bindWeak(weak, &ZUNInputChatViewController::updateLayout), nullptr);
    if (state == ZUNInputChatStateIdle) {
        inputTextView_->resignFirstResponder();
        if (old == ZUNInputChatStateEmojiPanel) attachToKeyboardController_->updateAnimated();
    } else if (state == ZUNInputChatStateTyping) {
        inputTextView_->becomeFirstResponder();
    } else {
        inputTextView_->resignFirstResponder();
    }
    updateToolbar();
    updateInputTextViewTextColor();
}

void ZUNInputChatViewController::setInputting(bool inputting) {
    if (inputting == this->inputting()) return;
    setState(inputting ? ZUNInputChatStateTyping : ZUNInputChatStateIdle);
}

void ZUNInputChatViewController::emojiButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    setState(state_ == ZUNInputChatStateTyping ? ZUNInputChatStateEmojiPanel : ZUNInputChatStateTyping);
}

// MARK: Text

void ZUNInputChatViewController::setInputTextViewText(const std::optional<std::string>& text, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)view();
    inputTextView_->setText(text);
    updateInputTextView(animated);
}

void ZUNInputChatViewController::updateInputTextView(bool animated) {
    updateInputTextViewHeight(animated);
    scrollRangeToVisible(*inputTextView_, inputTextView_->selectedRange());
    const auto text = inputTextView_->attributedText();
    placeholderLabel_->setHidden(text && text->length() > 0);
}

void ZUNInputChatViewController::updateInputTextViewHeight(bool animated) {
    if (!animated) {
        updateLayout();
        return;
    }
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    UIView::animateWithDuration(0.2, 0,
                                UIViewAnimationOptionBeginFromCurrentState | UIViewAnimationOptionAllowUserInteraction,
                                bindWeak(weak, &ZUNInputChatViewController::updateLayout), nullptr);
}

bool ZUNInputChatViewController::validateItem() {
    const auto text = inputTextView_->attributedText();
    const std::string plain = text ? TextPlainTextInRange(*text, NSRange{0, text->length()}) : std::string();
    if (zun_isEmptyOrWhitespace(plain)) {
        showInfoWithStatus(kBlankMessageHint);
        return false;
    }
    return true;
}

bool ZUNInputChatViewController::trySendMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    (void)view();
    if (!validateItem()) return false;
    clearDraft();
    if (!sendMessage()) {
        // Neither sent nor kept: the text is not lost.
        showInfoWithStatus(kNotSentHint);
        return false;
    }
    setInputTextViewText(std::nullopt, true);
    return true;
}

bool ZUNInputChatViewController::sendMessage() {
    const auto text = inputTextView_->attributedText();
    const std::string plain = text ? TextPlainTextInRange(*text, NSRange{0, text->length()}) : std::string();
    const auto& send = ZUNInputChatSending::shared().sendMessage;
    return send && send(WrenletTextMessage_jsonTextWithText(plain), chatAccount_);
}

void ZUNInputChatViewController::sendEmoticonMessageWithEmoticonPack(const std::shared_ptr<ZUNEmojiPack>& pack,
                                                                     std::int64_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pack) return;
    const std::string body =
        WrenletTextMessage_jsonTextWithEmoticonName(pack->name(), index, pack->tag(index).value_or(""));
    const auto& send = ZUNInputChatSending::shared().sendMessage;
    if (!send || !send(body, chatAccount_)) showInfoWithStatus(kNotSentHint);
}

// MARK: Photos

void ZUNInputChatViewController::imageButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    ZUNPhotoPicker::picker()->pickPhotoFromViewController(
        self<UIViewController>(), static_cast<long>(kMaximumPickedPhotos),
        [weak](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& photos) {
            auto controller = weak.lock();
            if (!controller || !photos || photos->empty()) return;
            controller->sendPickedPhotos(*photos);
        });
}

void ZUNInputChatViewController::sendPickedPhotos(const std::vector<std::shared_ptr<ZUNAPCAsset>>& photos) {
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const auto photo = photos[i];
        dispatch_after(inputChatAfter(kPhotoSendSpacing * static_cast<double>(i)), dispatch_get_main_queue(),
                       bindWeak(weak, &ZUNInputChatViewController::sendImageMessage, photo));
    }
}

void ZUNInputChatViewController::sendImageMessage(const std::shared_ptr<ZUNAPCAsset>& photo) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!photo) return;
    const auto account = chatAccount_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [photo, account] {
        const auto upload = zun_suitableImageToBeUploaded(photo->fullResolutionImage());
        if (!upload) return;
        dispatch_async(dispatch_get_main_queue(), [upload, account] {
            ZUNInputChatSending::shared().sendImage(upload, account, WrenletImageMessage_compatibleText());
            FlurryWrapper::logPMImage(upload);
            GaugewellWrapper::logPMImage(upload);
        });
    });
}

// MARK: Drafts

std::string ZUNInputChatViewController::wrenletConversationId() const {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    const std::string userId = info && info->userId ? *info->userId : std::string();
    return WrenletConversation_zun_identifierWithChatAcount(
        chatAccount_, WrenletAccount::accountWithUser(userId, ZUNChatLoginManager::domainName()));
}

void ZUNInputChatViewController::loadDraft() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto store = ZUNChatDatabase::database();
    const std::string conversationId = wrenletConversationId();
    if (store->syncronized()) {
        if (const auto draft = store->draftWithConversationId(conversationId)) {
            setInputTextViewText(*draft, false);
            return;
        }
    }
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, store, conversationId] {
        const Json drafts = store->drafts({conversationId});
        if (!drafts.is_array() || drafts.empty() || !drafts[0].is_string()) return;
        const std::string draft = drafts[0].get<std::string>();
        dispatch_async(dispatch_get_main_queue(), [weak, draft] {
            auto controller = weak.lock();
            if (!controller) return;
            // Never over what the user typed meanwhile.
            const auto text = controller->inputTextView_->attributedText();
            if (text && text->length() > 0) return;
            controller->setInputTextViewText(draft, true);
        });
    });
}

void ZUNInputChatViewController::saveDraft() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!inputTextView_) return;
    const auto text = inputTextView_->attributedText();
    const std::string plain = text ? TextPlainTextInRange(*text, NSRange{0, text->length()}) : std::string();
    const std::string conversationId = wrenletConversationId();
    const auto store = ZUNChatDatabase::database();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [store, plain, conversationId] {
        if (zun_isEmptyOrWhitespace(plain)) {
            store->removeDraft(conversationId);
        } else {
            store->saveDraft(plain, conversationId);
        }
    });
}

void ZUNInputChatViewController::clearDraft() {
    const std::string conversationId = wrenletConversationId();
    const auto store = ZUNChatDatabase::database();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [store, conversationId] { store->removeDraft(conversationId); });
}

// MARK: Appearance

void ZUNInputChatViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    attachToKeyboardController_->attach();
}

void ZUNInputChatViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidDisappear(animated);
    saveDraft();
    setInputting(false);
    attachToKeyboardController_->detach();
}

// MARK: Text view delegate

bool ZUNInputChatViewController::textViewShouldBeginEditing(const std::shared_ptr<UITextView>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNLoginManager::manager()->hasLogin()) {
        if (state_ != ZUNInputChatStateTyping) setState(ZUNInputChatStateTyping);
        return true;
    }
    std::weak_ptr<ZUNInputChatViewController> weak = self<ZUNInputChatViewController>();
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(),
        [weak](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) {
            dispatch_async(dispatch_get_main_queue(), [weak] {
                if (auto controller = weak.lock()) controller->inputTextView_->becomeFirstResponder();
            });
        },
        [] {});
    inputTextView_->resignFirstResponder();
    return false;
}

bool ZUNInputChatViewController::textViewShouldEndEditing(const std::shared_ptr<UITextView>&) {
    ZUN_ASSERT_MAIN_THREAD();
    // On the way to the panel the state is already 2 and stays.
    if (state_ == ZUNInputChatStateTyping) setState(ZUNInputChatStateIdle);
    return true;
}

void ZUNInputChatViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateInputTextView(true);
}

bool ZUNInputChatViewController::textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange,
                                                                 const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (text == "\n") {
        trySendMessage();
        return false;
    }
    return true;
}
