#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/UIView+ZUNSeperatorLine.h"
#include "General/Controls/ZUNCharacterLimitRichTextView.h"
#include "General/Controls/ZUNPlaceholderRichTextView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNTitleDisclosureBarControl.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostPickedImageViewController.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostRewardFlowerViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDraft.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNGameForumStyleSheet* composerSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

CGRect composerScreen() {
    return UIScreen::mainScreen()->bounds();
}

constexpr const char* kComposerKeyboardKey = "ZUNGameForumPostViewController";

ZUNInputValidatorModel::Limitation composerTitleLimits() {
    auto validators = ZUNInputValidatorModel::currentModel();
    return validators ? validators->gameForumPostTitle : nullptr;
}

ZUNInputValidatorModel::Limitation composerContentLimits() {
    auto validators = ZUNInputValidatorModel::currentModel();
    return validators ? validators->gameForumPostContent : nullptr;
}

std::string composerPlainText(const std::shared_ptr<ZUNCharacterLimitRichTextView>& field) {
    if (!field) return {};
    auto text = field->textView()->attributedText();
    return text ? text->string() : std::string();
}

bool composerBelowSystem8() {
    return PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending;
}

}  // namespace

// MARK: Creation

std::shared_ptr<ZUNGameForumPostViewController> ZUNGameForumPostViewController::initWithGameId(
    const std::string& gameId) {
    return initWithGameId(gameId, {});
}

std::shared_ptr<ZUNGameForumPostViewController> ZUNGameForumPostViewController::initWithGameId(
    const std::string& gameId, Images prePickedImages) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidStringAsRemoteData(Json(gameId))) return nullptr;
    auto composer = std::make_shared<ZUNGameForumPostViewController>(PassKey<ZUNGameForumPostViewController>(), gameId,
                                                                     std::move(prePickedImages));
    composer->setTitle(std::string(kTitle));
    return composer;
}

ZUNGameForumPostViewController::ZUNGameForumPostViewController(PassKey<ZUNGameForumPostViewController>,
                                                               std::string gameId, Images prePickedImages)
    : gameId_(std::move(gameId)), prePickedImages_(std::move(prePickedImages)) {}

ZUNGameForumPostViewController::~ZUNGameForumPostViewController() = default;

const dispatch_queue_t& ZUNGameForumPostViewController::draftQueue() {
    static const dispatch_queue_t queue =
        dispatch_queue_create("ZUNGameForumPostViewController.drafts", DISPATCH_QUEUE_SERIAL);
    return queue;
}

void ZUNGameForumPostViewController::setPostModelUploaderCreatedBlock(UploaderCreatedBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    postModelUploaderCreatedBlock = std::move(block);
}

// MARK: Building

void ZUNGameForumPostViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createNavigationItems();
    createTitleTextView();
    createContentTextView();
    createPickedImageView();
    createFlowerRewardControl();
    createToolbar();
    createEmojiPanel();
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    tapGestureRecognizer_ =
        std::make_shared<UITapGestureRecognizer>(self<NSObject>(), [weakSelf](const auto& recognizer) {
            auto controller = weakSelf.lock();
            if (controller && recognizer->state() == UIGestureRecognizerStateEnded) controller->endEditing();
        });
    tapGestureRecognizer_->setDelegate(self<ZUNGameForumPostViewController>());
    view()->addGestureRecognizer(tapGestureRecognizer_);

    updateAddImageContainerView();
    followKeyboard(true, false);
    loadDraft();
    state_ = ZUNGameForumPostInputStateNone;
}

void ZUNGameForumPostViewController::createNavigationItems() {
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    cancelBarButtonItem_ =
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStyleDone, self<NSObject>(),
                                       bindWeak(weakSelf, &ZUNGameForumPostViewController::touchCancelBarButtonItem));
    sendBarButtonItem_ =
        UIBarButtonItem::initWithTitle("发送", UIBarButtonItemStyleDone, self<NSObject>(),
                                       bindWeak(weakSelf, &ZUNGameForumPostViewController::touchSendBarButtonItem));
    navigationItem()->setLeftBarButtonItem(cancelBarButtonItem_);
    navigationItem()->setRightBarButtonItem(sendBarButtonItem_);
}

void ZUNGameForumPostViewController::createTitleTextView() {
    const auto& css = composerSheet();
    const auto root = view();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    titleTextView_ = ZUNCharacterLimitRichTextView::initWithFrame(CGRectZero);
    const auto field = titleTextView_->textView();
    field->setPlaceholder(std::string(kTitlePlaceholder));
    field->setReturnKeyType(UIReturnKeyType::Next);
    auto parser = std::make_shared<ZUNRevavEmojiTextParser>();
    parser->setInputting(true);
    field->setTextParser(parser);
    field->setDelegate(self<ZUNGameForumPostViewController>());
    if (auto limits = composerTitleLimits(); limits && limits->maxLength > 0)
        titleTextView_->setCharacterLimit(static_cast<std::uint64_t>(limits->maxLength));
    root->addSubview(titleTextView_);
    titleTopConstraint_ = ConstraintBuilder::make(titleTextView_, [&](ConstraintMaker& make) {
                              make.top().equalTo(root).offset(css->lengthOfVerticalGroupSpacing());
                          }).front();
    ConstraintBuilder::make(titleTextView_, [&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(margin);
        make.right().equalTo(root).offset(-margin);
        make.height().equalTo(css->postTitleTextViewHeight());
    });
}

void ZUNGameForumPostViewController::createContentTextView() {
    const auto& css = composerSheet();
    const auto root = view();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    contentTextView_ = ZUNCharacterLimitRichTextView::initWithFrame(CGRectZero);
    const auto field = contentTextView_->textView();
    field->setPlaceholder(std::string(kContentPlaceholder));
    auto parser = std::make_shared<ZUNRevavEmojiTextParser>();
    parser->setInputting(true);
    field->setTextParser(parser);
    field->setDelegate(self<ZUNGameForumPostViewController>());
    if (auto limits = composerContentLimits(); limits && limits->maxLength > 0)
        contentTextView_->setCharacterLimit(static_cast<std::uint64_t>(limits->maxLength));
    root->addSubview(contentTextView_);
    ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(margin);
        make.right().equalTo(root).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(titleTextView_)).offset(css->lengthOfVerticalGroupSpacing());
    });
    contentHeightConstraint_ = ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) {
                                   make.height().equalTo(css->postContentTextViewMinimumHeight());
                               }).front();
}

void ZUNGameForumPostViewController::createPickedImageView() {
    const auto& css = composerSheet();
    const auto root = view();
    pickedImageViewController_ = std::make_shared<ZUNGameForumPostPickedImageViewController>();
    addChildViewController(pickedImageViewController_);
    if (!prePickedImages_.empty()) {
        Images images = prePickedImages_;
        const auto maximum =
            static_cast<std::size_t>(std::max<std::int64_t>(0, pickedImageViewController_->maximumPickedImageCount));
        if (images.size() > maximum) images.resize(maximum);
        pickedImageViewController_->setImages(std::move(images));
    }
    const auto grid = pickedImageViewController_->view();
    root->addSubview(grid);
    grid->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxisHorizontal);
    grid->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxisVertical);
    ConstraintBuilder::make(grid, [&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top()
            .equalTo(ViewAttribute::bottom(contentTextView_))
            .offset(css->lengthOfVerticalSpacing1() - css->postPickedImageRightMargin());
    });
    gridHeightConstraint_ = ConstraintBuilder::make(grid, [&](ConstraintMaker& make) {
                                make.height().equalTo(pickedImageViewController_->intrinsicHeight());
                            }).front();
    pickedImageViewController_->didMoveToParentViewController(self<UIViewController>());
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    pickedImageViewController_->imagesChangedBlock =
        bindWeak(weakSelf, &ZUNGameForumPostViewController::updateAddImageContainerView);
}

void ZUNGameForumPostViewController::createFlowerRewardControl() {
    const auto& css = composerSheet();
    const auto root = view();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    flowerRewardControl_ = std::make_shared<ZUNTitleDisclosureBarControl>();
    flowerRewardControl_->setTitle(std::string("悬赏"));
    zun_addTransitionToNormalStateBehavior(flowerRewardControl_);
    root->addSubview(flowerRewardControl_);
    ConstraintBuilder::make(flowerRewardControl_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top()
            .equalTo(ViewAttribute::bottom(pickedImageViewController_->view()))
            .offset(css->lengthOfVerticalSpacing1());
        make.height().equalTo(css->postFlowerRewardControlHeight());
    });
    for (const bool top : {true, false}) {
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
        flowerRewardControl_->addSubview(line);
        ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
            make.left().equalTo(flowerRewardControl_).offset(margin);
            make.right().equalTo(flowerRewardControl_);
            make.height().equalTo(css->lengthOf1px());
            if (top) {
                make.top().equalTo(flowerRewardControl_);
            } else {
                make.bottom().equalTo(flowerRewardControl_);
            }
        });
    }

    flowerRewardEmptyHintLabel_ = std::make_shared<UILabel>();
    flowerRewardEmptyHintLabel_->setFont(css->fontOfH4());
    flowerRewardEmptyHintLabel_->setTextColor(css->colorOfDarkText());
    flowerRewardEmptyHintLabel_->setText(kNoRewardHint);

    flowerRewardChoosedCountContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    auto flower = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower_short"));
    flowerRewardChoosedCountContainerView_->addSubview(flower, UIEdgeInsetsMake(0, 0, 0, 2));
    flowerRewardChoosedCountLabel_ = std::make_shared<UILabel>();
    flowerRewardChoosedCountLabel_->setFont(css->fontOfH4());
    flowerRewardChoosedCountLabel_->setTextColor(css->colorOfRedTint());
    flowerRewardChoosedCountContainerView_->addSubview(flowerRewardChoosedCountLabel_, UIEdgeInsetsZero);

    flowerRewardControl_->setHintView(flowerRewardEmptyHintLabel_);
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    flowerRewardControl_->addTarget(self<NSObject>(),
                                    bindWeak(weakSelf, &ZUNGameForumPostViewController::flowerRewardControlTouched),
                                    UIControlEventTouchUpInside);
}

void ZUNGameForumPostViewController::createToolbar() {
    const auto& css = composerSheet();
    const auto root = view();
    const CGRect screen = composerScreen();
    const CGFloat height = css->postToolBarHeight();
    const CGFloat buttonWidth = css->postToolBarButtonWidth();

    toolBarView_ = std::make_shared<UIView>(
        CGRectMake(0, screen.size.height - inputPanelHeight_ - height, screen.size.width, height));
    toolBarView_->setBackgroundColor(css->colorOfListOrCardBackground());
    zun_createSeperatorLineAtPosition(toolBarView_, 0);
    auto filler = std::make_shared<UIView>(CGRectMake(0, height, screen.size.width, height));
    filler->setBackgroundColor(css->colorOfListOrCardBackground());
    filler->setUserInteractionEnabled(false);
    toolBarView_->addSubview(filler);
    root->addSubview(toolBarView_);

    toolBarScrollView_ = std::make_shared<UIScrollView>();
    toolBarScrollView_->setScrollsToTop(false);
    toolBarView_->addSubview(toolBarScrollView_);
    ConstraintBuilder::make(toolBarScrollView_, [&](ConstraintMaker& make) {
        make.left().top().bottom().equalTo(toolBarView_);
        make.right().equalTo(toolBarView_).offset(-(buttonWidth + css->lengthOfHorizontalSpacing3()));
    });
    toolBarContainerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    toolBarScrollView_->addSubview(toolBarContainerView_);
    ConstraintBuilder::make(toolBarContainerView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(toolBarScrollView_);
        make.height().equalTo(height);
    });

    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    emojiButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    zun_addTransitionToNormalStateBehavior(emojiButton_);
    emojiButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNGameForumPostViewController::emojiButtonTouched),
                            UIControlEventTouchUpInside);
    ConstraintBuilder::make(emojiButton_,
                            [&](ConstraintMaker& make) { make.size().equalTo(CGSizeMake(buttonWidth, height)); });
    toolBarContainerView_->addSubview(emojiButton_, UIEdgeInsetsZero);

    endEditingButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    endEditingButton_->setTitle(std::string("收起"), UIControlStateNormal);
    applyPlainStyleWithTintColor(*endEditingButton_, *css->colorOfBlueTint());
    endEditingButton_->titleLabel()->setFont(css->fontOfH4());
    endEditingButton_->addTarget(self<NSObject>(), bindWeak(weakSelf, &ZUNGameForumPostViewController::endEditing),
                                 UIControlEventTouchUpInside);
    toolBarView_->addSubview(endEditingButton_);
    ConstraintBuilder::make(endEditingButton_, [&](ConstraintMaker& make) {
        make.right().equalTo(toolBarView_);
        make.centerY().equalTo(toolBarView_);
        make.size().equalTo(CGSizeMake(buttonWidth, height));
    });
    toolBarView_->setAlpha(inputPanelHeight_ > 0 ? 1 : 0);
    updateToolbar();
}

void ZUNGameForumPostViewController::createEmojiPanel() {
    const auto root = view();
    inputEmojiViewController_ = ZUNInputEmojiViewController::create();
    inputEmojiViewController_->setEmoticon(false);
    addChildViewController(inputEmojiViewController_);
    const auto panel = inputEmojiViewController_->view();
    root->addSubview(panel);
    ConstraintBuilder::make(panel, [&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top().equalTo(ViewAttribute::bottom(toolBarView_));
        make.height().equalTo(ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight());
    });
    zun_createSeperatorLineAtPosition(panel, 0);
    panel->setHidden(true);
    inputEmojiViewController_->didMoveToParentViewController(self<UIViewController>());
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    inputEmojiViewController_->charEmojiPickedBlock = [weakSelf](const std::string& text,
                                                                 const std::shared_ptr<ZUNEmojiPack>& pack) {
        auto controller = weakSelf.lock();
        if (!controller) return;
        controller->emojiPicked(text, pack ? std::optional<std::string>(pack->name()) : std::nullopt);
    };
    inputEmojiViewController_->backspacePickedBlock = [weakSelf] {
        auto controller = weakSelf.lock();
        if (!controller) return;
        if (auto field = controller->currentTextView()) field->deleteBackward();
    };
    inputEmojiViewController_->sendButtonTouchedBlock =
        bindWeak(weakSelf, &ZUNGameForumPostViewController::insertIntoCurrentTextView, "\n");
}

void ZUNGameForumPostViewController::emojiPicked(const std::string& text, const std::optional<std::string>& packName) {
    if (packName && *packName == "revav_emoji") {
        FlurryWrapper::logStaticRevavInGameForumPost(text);
        GaugewellWrapper::logStaticRevavInGameForumPost(text);
    } else if (!packName) {
        FlurryWrapper::logEmojiInGameForumPost(text);
        GaugewellWrapper::logEmojiInGameForumPost(text);
    }
    insertIntoCurrentTextView(text);
}

void ZUNGameForumPostViewController::insertIntoCurrentTextView(const std::string& text) {
    auto field = currentTextView();
    if (!field) return;
    field->insertText(text);
    scrollRangeToVisible(*field, field->selectedRange());
}

// MARK: Appearance and layout

void ZUNGameForumPostViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    followKeyboard(true, false);
}

void ZUNGameForumPostViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidDisappear(animated);
    followKeyboard(false, false);
}

void ZUNGameForumPostViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    const CGFloat guide = topLayoutGuide() ? topLayoutGuide()->length() : 0;
    const CGFloat top = guide + composerSheet()->lengthOfVerticalGroupSpacing();
    if (titleTopConstraint_ && titleTopConstraint_->constant() != top) titleTopConstraint_->setConstant(top);
    updateContentTextViewLayout();
}

void ZUNGameForumPostViewController::updateAddImageContainerView() {
    if (!gridHeightConstraint_) return;
    gridHeightConstraint_->setConstant(pickedImageViewController_->intrinsicHeight());
    pickedImageViewController_->view()->layoutIfNeeded();
}

void ZUNGameForumPostViewController::updateContentTextViewLayout() {
    if (!isViewLoaded() || !view()->window()) return;
    const auto& css = composerSheet();
    const CGRect screen = composerScreen();
    const auto field = contentTextView_->textView();
    field->layoutIfNeeded();
    const UIEdgeInsets inset = field->textContainerInset();
    const CGFloat needed = field->contentSize().height + inset.top + inset.bottom + 1;
    const CGFloat fieldTop = contentTextView_->convertPoint(CGPointZero, nullptr).y;
    const CGFloat available = screen.size.height - fieldTop - inputPanelHeight_ - css->lengthOfVerticalSpacing2() -
                              pickedImageViewController_->view()->frame().size.height -
                              css->lengthOfVerticalSpacing1() -
                              (state_ != ZUNGameForumPostInputStateNone ? css->postToolBarHeight() : 0) -
                              css->postFlowerRewardControlHeight();
    const CGFloat height = std::max(std::min(needed, available), css->postContentTextViewMinimumHeight());
    if (contentHeightConstraint_->constant() != height) contentHeightConstraint_->setConstant(height);
    toolBarView_->setFrame(CGRectMake(0, screen.size.height - inputPanelHeight_ - css->postToolBarHeight(),
                                      screen.size.width, css->postToolBarHeight()));
    toolBarView_->setAlpha(inputPanelHeight_ > 0 ? 1 : 0);
    contentTextView_->layoutIfNeeded();
    pickedImageViewController_->view()->layoutIfNeeded();
    inputEmojiViewController_->view()->layoutIfNeeded();
    view()->layoutIfNeeded();
}

void ZUNGameForumPostViewController::animate(std::function<void()> animations) {
    UIView::animateWithDuration(kAnimationDuration, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
                                std::move(animations), nullptr);
}

// MARK: Input states

void ZUNGameForumPostViewController::updateToolbar() {
    const bool emoji = state_ == ZUNGameForumPostInputStateEmoji;
    emojiButton_->setImage(UIImage::imageNamed(emoji ? "btn_comment_keyboard" : "btn_comment_sticker"),
                           UIControlStateNormal);
    emojiButton_->setImage(UIImage::imageNamed(emoji ? "btn_comment_keyboard_pressed" : "btn_comment_sticker_pressed"),
                           UIControlStateHighlighted);
}

void ZUNGameForumPostViewController::followKeyboard(bool follow, bool applyAtOnce) {
    if (!follow) {
        zun_removeKeyboardFrameChangeAlongSideAnimationForKey(*this, kComposerKeyboardKey);
        return;
    }
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *this, bindWeak(weakSelf, &ZUNGameForumPostViewController::keyboardFrameWillChange), kComposerKeyboardKey,
        applyAtOnce);
}

void ZUNGameForumPostViewController::keyboardFrameWillChange(CGRect keyboardFrame) {
    if (composerBelowSystem8() && state_ == ZUNGameForumPostInputStateEmoji) return;
    inputPanelHeight_ = composerScreen().size.height - CGRectGetMinY(keyboardFrame);
    updateContentTextViewLayout();
}

void ZUNGameForumPostViewController::enterState(ZUNGameForumPostInputState state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == state_) return;
    const auto old = state_;
    state_ = state;
    auto field = currentTextView();
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    const auto relayout = bindWeak(weakSelf, &ZUNGameForumPostViewController::updateContentTextViewLayout);
    switch (state) {
        case ZUNGameForumPostInputStateKeyboard:
            updateToolbar();
            followKeyboard(true, false);
            if (field && !field->isFirstResponder()) {
                field->becomeFirstResponder();
            } else if (field && composerBelowSystem8()) {
                animate(bindWeak(weakSelf, &ZUNGameForumPostViewController::followKeyboard, true, true));
            }
            break;
        case ZUNGameForumPostInputStateEmoji:
            inputEmojiViewController_->view()->setHidden(false);
            updateToolbar();
            followKeyboard(false, false);
            if (field) field->resignFirstResponder();
            inputPanelHeight_ = ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight();
            animate(relayout);
            followKeyboard(true, false);
            break;
        case ZUNGameForumPostInputStateNone:
            updateToolbar();
            followKeyboard(true, false);
            if (old == ZUNGameForumPostInputStateEmoji) {
                inputPanelHeight_ = 0;
                currentTextView_.reset();
                animate(relayout);
            } else if (old == ZUNGameForumPostInputStateKeyboard) {
                if (field) field->resignFirstResponder();
            }
            break;
    }
}

void ZUNGameForumPostViewController::emojiButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    enterState(state_ == ZUNGameForumPostInputStateEmoji ? ZUNGameForumPostInputStateKeyboard
                                                         : ZUNGameForumPostInputStateEmoji);
}

void ZUNGameForumPostViewController::endEditing() {
    ZUN_ASSERT_MAIN_THREAD();
    enterState(ZUNGameForumPostInputStateNone);
}

void ZUNGameForumPostViewController::textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) {
    ZUN_ASSERT_MAIN_THREAD();
    currentTextView_ = textView;
    enterState(ZUNGameForumPostInputStateKeyboard);
    const bool title = textView == titleTextView_->textView();
    inputEmojiViewController_->setSendButtonTitle(title ? "下一项" : "换行");
}

bool ZUNGameForumPostViewController::textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView,
                                                                     NSRange, const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (textView == titleTextView_->textView() && text == "\n") {
        contentTextView_->textView()->becomeFirstResponder();
        return false;
    }
    return true;
}

void ZUNGameForumPostViewController::textViewDidChange(const std::shared_ptr<UITextView>& textView) {
    if (textView == contentTextView_->textView()) updateContentTextViewLayout();
}

bool ZUNGameForumPostViewController::gestureRecognizerShouldBegin(
    const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (recognizer != tapGestureRecognizer_) return true;
    const auto grid = pickedImageViewController_->view();
    if (CGRectContainsPoint(grid->bounds(), recognizer->locationInView(grid)))
        return !pickedImageViewController_->validHitPoint(recognizer->locationInView(grid));
    const std::shared_ptr<UIView> excluded[] = {inputEmojiViewController_->view(), toolBarView_, titleTextView_,
                                                contentTextView_, flowerRewardControl_};
    for (const auto& part : excluded) {
        if (!part->isHidden() && CGRectContainsPoint(part->bounds(), recognizer->locationInView(part))) return false;
    }
    return true;
}

// MARK: Reward

void ZUNGameForumPostViewController::setFlowerRewardChoosedCount(std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t balance = ZUNPresentManager::manager()->flowerCount();
    const std::int64_t candidate = balance < count ? 0 : count;
    std::int64_t chosen = 0;
    if (auto config = ZUNGameForumConfigModel::currentModel()) {
        const auto& options = config->rewardFlowerOptions;
        if (std::find(options.begin(), options.end(), candidate) != options.end()) chosen = candidate;
    }
    flowerRewardChoosedCount_ = chosen;
    if (!flowerRewardControl_) return;
    if (chosen > 0) {
        flowerRewardChoosedCountLabel_->setText(ZUNGameForumFlowerCountText(chosen));
        flowerRewardControl_->setHintView(flowerRewardChoosedCountContainerView_);
    } else {
        flowerRewardControl_->setHintView(flowerRewardEmptyHintLabel_);
    }
}

void ZUNGameForumPostViewController::flowerRewardControlTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    endEditing();
    auto picker = ZUNGameForumPostRewardFlowerViewController::initWithPickedFlowerCount(flowerRewardChoosedCount_);
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    picker->setFlowerCountPickedBlock([weakSelf](std::int64_t count) {
        auto controller = weakSelf.lock();
        if (!controller) return;
        if (auto navigation = controller->navigationController()) navigation->popToViewController(controller, true);
        controller->setFlowerRewardChoosedCount(count);
    });
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

// MARK: Values

std::string ZUNGameForumPostViewController::currentTitle() const {
    return stringByTrimmingWhitespaceAndNewlines(composerPlainText(titleTextView_));
}

std::string ZUNGameForumPostViewController::currentContent() const {
    return contentTextView_ ? contentTextView_->textView()->text() : std::string();
}

ZUNGameForumPostViewController::Images ZUNGameForumPostViewController::images() const {
    return pickedImageViewController_ ? pickedImageViewController_->images() : prePickedImages_;
}

bool ZUNGameForumPostViewController::hasContent() const {
    return !currentTitle().empty() || !currentContent().empty() || !images().empty() || flowerRewardChoosedCount_ > 0;
}

std::string ZUNGameForumPostViewController::currentUserId() const {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

// MARK: Sending and leaving

bool ZUNGameForumPostViewController::validateInput() {
    const std::pair<ZUNInputValidatorModel::Limitation, std::shared_ptr<ZUNCharacterLimitRichTextView>> fields[] = {
        {composerTitleLimits(), titleTextView_}, {composerContentLimits(), contentTextView_}};
    for (const auto& [limits, field] : fields) {
        if (!limits) continue;
        const auto result = limits->checkString(composerPlainText(field));
        if (result == ZUNInputValidatorResultValid) continue;
        const auto name = field->textView()->placeholder().value_or(std::string());
        if (auto message = limits->defaultDescriptionForResult(result, name)) showInfoWithStatus(*message);
        field->textView()->becomeFirstResponder();
        return false;
    }
    return true;
}

void ZUNGameForumPostViewController::touchSendBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (left_) return;
    if (!validateInput()) return;
    if (!postModelUploaderCreatedBlock) {
        // Nobody takes the post: keep what was written, as leaving would.
        touchCancelBarButtonItem();
        return;
    }
    endEditing();
    auto uploader = ZUNGameForumPostModelUploader::uploaderWithGameId(
        gameId_, currentTitle(), currentContent(), currentUserId(), images(), flowerRewardChoosedCount_, -1);
    postModelUploaderCreatedBlock(uploader);
    removeDraft();
    exit();
}

void ZUNGameForumPostViewController::touchCancelBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (left_) return;
    endEditing();
    if (hasContent()) {
        saveDraft();
    } else if (draftLoaded_) {
        removeDraft();
    }
    exit();
}

void ZUNGameForumPostViewController::exit() {
    ZUN_ASSERT_MAIN_THREAD();
    left_ = true;
    endEditing();
    view()->endEditing(true);
    goBack();
}

// MARK: Drafts

std::shared_ptr<ZUNGameForumPostDraft> ZUNGameForumPostViewController::makeDraft() const {
    auto draft = std::make_shared<ZUNGameForumPostDraft>();
    draft->setTitle(currentTitle());
    draft->setContent(currentContent());
    draft->setGameId(gameId_);
    draft->userId = currentUserId();
    draft->setImageUploaders(images());
    draft->setRewardFlowerCount(flowerRewardChoosedCount_);
    return draft;
}

void ZUNGameForumPostViewController::saveDraft() {
    auto draft = makeDraft();
    dispatch_async(draftQueue(), [draft] {
        ZUNAppEventLog::storeWrite(ZUNGameForumPostDatabase::database()->saveDraft(draft), "forum post drafts",
                                   "draft not saved");
    });
}

void ZUNGameForumPostViewController::removeDraft() {
    // After a send the images belong to the new post: the store keeps the
    // files of every pending post still alive.
    auto draft = makeDraft();
    dispatch_async(draftQueue(), [draft] {
        ZUNAppEventLog::storeWrite(ZUNGameForumPostDatabase::database()->removeDraft(draft), "forum post drafts",
                                   "draft not removed");
    });
}

void ZUNGameForumPostViewController::loadDraft() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (userId.empty() || gameId_.empty()) return;
    const std::uint64_t sequence = ++draftLoadSequence_;
    draftLoaded_ = false;
    std::weak_ptr<ZUNGameForumPostViewController> weakSelf = self<ZUNGameForumPostViewController>();
    dispatch_async(draftQueue(), [weakSelf, sequence, userId, gameId = gameId_] {
        auto draft = ZUNGameForumPostDatabase::database()->draftWithUserId(userId, gameId);
        dispatch_async(dispatch_get_main_queue(), [weakSelf, sequence, draft = std::move(draft)] {
            auto controller = weakSelf.lock();
            if (!controller || sequence != controller->draftLoadSequence_) return;
            controller->draftLoaded_ = true;
            if (!draft || controller->left_ || controller->hasContent()) return;
            controller->updateUIForDraft(draft);
        });
    });
}

void ZUNGameForumPostViewController::updateUIForDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft) {
    titleTextView_->textView()->setText(draft->title().value_or(std::string()));
    contentTextView_->textView()->setText(draft->content().value_or(std::string()));
    pickedImageViewController_->setImages(draft->imageUploaders());
    updateAddImageContainerView();
    setFlowerRewardChoosedCount(draft->rewardFlowerCount());
    titleTextView_->layoutIfNeeded();
    contentTextView_->layoutIfNeeded();
    updateContentTextViewLayout();
}
