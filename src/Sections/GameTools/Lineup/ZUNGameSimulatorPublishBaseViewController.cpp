#include "Sections/GameTools/Lineup/ZUNGameSimulatorPublishBaseViewController.h"

#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/GameTools/Lineup/ZUNPublishFormSupport.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
// The scroll view fills the whole screen, under the status bar and the
// translucent navigation bar; the column starts below them.
constexpr CGFloat kNavigationBarBottom = 64;
}  // namespace

ZUNGameSimulatorPublishBaseViewController::ZUNGameSimulatorPublishBaseViewController() = default;
ZUNGameSimulatorPublishBaseViewController::~ZUNGameSimulatorPublishBaseViewController() = default;

void ZUNGameSimulatorPublishBaseViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    css_ = ZUNGameSimulatorStyleSheet::currentStyleSheet();
    setAutomaticallyAdjustsScrollViewInsets(false);
    inputValidator_ = ZUNInputValidatorModel::currentModel();
    const auto root = view();
    zunAddEndEditingTap(root);
    std::weak_ptr<ZUNGameSimulatorPublishBaseViewController> weak = self<ZUNGameSimulatorPublishBaseViewController>();

    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    contentScrollView_ = std::make_shared<UIScrollView>(root->bounds());
    contentScrollView_->setContentInset(UIEdgeInsetsMake(0, 0, css_->lengthOfVerticalGroupSpacing(), 0));
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    root->addSubview(contentScrollView_);
    ConstraintBuilder::make(contentScrollView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(root);
        make.width().equalTo(screenWidth);
    });

    const auto scroll = contentScrollView_;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css_->lengthOfVerticalGroupSpacing();
    nameTextField_ = ZUNCharacterLimitTextField::initWithFrame(CGRectZero);
    const auto nameLimit = zunLimitMaxLength(inputValidator_ ? inputValidator_->lineupTitle : nullptr);
    if (nameLimit > 0) nameTextField_->setCharacterLimit(nameLimit);
    nameTextField_->setPlaceholder(placeholderName_);
    scroll->addSubview(nameTextField_);
    ConstraintBuilder::make(nameTextField_, [&](ConstraintMaker& make) {
        make.leading().equalTo(scroll).offset(margin);
        make.trailing().equalTo(scroll).offset(-margin);
        make.width().equalTo(screenWidth - 2 * margin);
        make.top().equalTo(scroll).offset(kNavigationBarBottom + spacing);
        make.height().equalTo(css_->nameInputFieldHeight());
    });

    descTextView_ = ZUNCharacterLimitTextView::initWithFrame(CGRectZero);
    descTextView_->setBackgroundColor(UIColor::clearColor());
    descTextView_->setMaxHeightToExpand(0);
    descTextView_->textView()->setScrollsToTop(false);
    descTextView_->textView()->setDelegate(
        std::static_pointer_cast<UITextViewDelegate>(self<ZUNGameSimulatorPublishBaseViewController>()));
    descTextView_->textView()->setPlaceholder(placeholderDesc_);
    const auto descLimit = zunLimitMaxLength(inputValidator_ ? inputValidator_->lineupDescription : nullptr);
    if (descLimit > 0) descTextView_->setCharacterLimit(descLimit);
    scroll->addSubview(descTextView_);
    const auto name = nameTextField_;
    ConstraintBuilder::make(descTextView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(name);
        make.top().equalTo(ViewAttribute::bottom(name)).offset(spacing);
        make.height().equalTo(css_->descInputFieldHeight());
    });

    sendButton_ =
        zunMakePublishSendButton(*css_, bindWeak(weak, &ZUNGameSimulatorPublishBaseViewController::touchSend));
    zunInstallPublishBarButtons(*this, sendButton_,
                                bindWeak(weak, &ZUNGameSimulatorPublishBaseViewController::touchCancel));
}

void ZUNGameSimulatorPublishBaseViewController::setPlaceholderName(const std::string& placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    placeholderName_ = placeholder;
    if (nameTextField_) nameTextField_->setPlaceholder(placeholder);
}

void ZUNGameSimulatorPublishBaseViewController::setPlaceholderDesc(const std::string& placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    placeholderDesc_ = placeholder;
    if (descTextView_) descTextView_->textView()->setPlaceholder(placeholder);
}

void ZUNGameSimulatorPublishBaseViewController::touchSend() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sendAction_) return;
    sendAction_(nameTextField_ ? nameTextField_->text() : std::string(),
                descTextView_ ? descTextView_->textView()->text() : std::string());
}

void ZUNGameSimulatorPublishBaseViewController::touchCancel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!shouldAlertForExit_ || !shouldAlertForExit_()) {
        exit();
        return;
    }
    std::weak_ptr<ZUNGameSimulatorPublishBaseViewController> weak = self<ZUNGameSimulatorPublishBaseViewController>();
    exitAlert_ = std::make_shared<ZUNAlertView>(std::nullopt, kExitQuestion);
    exitAlert_->addButtonWithTitle(
        "取消", bindWeak(weak, &ZUNGameSimulatorPublishBaseViewController::alertViewClickedButtonAtIndex, 0));
    exitAlert_->addButtonWithTitle(
        "确定", bindWeak(weak, &ZUNGameSimulatorPublishBaseViewController::alertViewClickedButtonAtIndex, 1));
    exitAlert_->show();
}

void ZUNGameSimulatorPublishBaseViewController::alertViewClickedButtonAtIndex(long buttonIndex) {
    if (buttonIndex == 1) exit();
}

void ZUNGameSimulatorPublishBaseViewController::exit() {
    ZUN_ASSERT_MAIN_THREAD();
    if (exitAction_) {
        exitAction_();
        return;
    }
    goBack();
}
