#include "Sections/GameTools/Lineup/ZUNUploadHeroFormViewController.h"

#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/Lineup/ZUNPublishFormSupport.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNUploadHeroFormViewController::ZUNUploadHeroFormViewController() = default;
ZUNUploadHeroFormViewController::~ZUNUploadHeroFormViewController() = default;

void ZUNUploadHeroFormViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    buildForm();
    setupUI();
}

void ZUNUploadHeroFormViewController::buildForm() {
    css_ = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    inputValidator_ = ZUNInputValidatorModel::currentModel();
    const auto root = view();
    std::weak_ptr<ZUNUploadHeroFormViewController> weak = self<ZUNUploadHeroFormViewController>();
    zunAddEndEditingTap(root);

    contentScrollView_ = std::make_shared<UIScrollView>(root->bounds());
    root->addSubview(contentScrollView_);
    ConstraintBuilder::make(contentScrollView_, [root](ConstraintMaker& make) { make.edges().equalTo(root); });

    heroFormView_ = createHeroFormView();

    titleTextField_ = ZUNCharacterLimitTextField::initWithFrame(CGRectZero);
    titleTextField_->setCharacterLimit(zunLimitMaxLength(inputValidator_ ? inputValidator_->lineupTitle : nullptr));
    titleTextField_->addTarget(nullptr, bindWeak(weak, &ZUNUploadHeroFormViewController::updateSendBarButtonItem),
                               UIControlEventEditingChanged);

    detailTextView_ = ZUNCharacterLimitTextView::initWithFrame(CGRectZero);
    detailTextView_->setBackgroundColor(UIColor::clearColor());
    detailTextView_->setMaxHeightToExpand(0);
    detailTextView_->textView()->setDelegate(
        std::static_pointer_cast<UITextViewDelegate>(self<ZUNUploadHeroFormViewController>()));
    const auto descLimit = zunLimitMaxLength(inputValidator_ ? inputValidator_->lineupDescription : nullptr);
    if (descLimit > 0) detailTextView_->setCharacterLimit(descLimit);

    const auto scroll = contentScrollView_;
    scroll->addSubview(titleTextField_);
    scroll->addSubview(detailTextView_);
    const CGFloat margin = css_->uploadTextFieldLeftRightMargin();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 2 * margin;
    ConstraintBuilder::make(titleTextField_, [&](ConstraintMaker& make) {
        make.height().equalTo(50);
        make.bottom().equalTo(ViewAttribute::top(scroll)).offset(77);
        make.leading().equalTo(scroll).offset(margin);
        make.trailing().equalTo(scroll).offset(-margin);
        make.width().equalTo(width);
    });
    const auto title = titleTextField_;
    ConstraintBuilder::make(detailTextView_, [&](ConstraintMaker& make) {
        make.height().equalTo(100);
        make.bottom().equalTo(ViewAttribute::bottom(title)).offset(127);
        make.leading().trailing().equalTo(title);
    });
    if (heroFormView_) {
        scroll->addSubview(heroFormView_);
        const CGFloat side = 3 * css_->heroFormViewDisplayCellSize() + 2 * css_->heroFormViewDisplayInnerMargin();
        const auto detail = detailTextView_;
        ConstraintBuilder::make(heroFormView_, [&](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::bottom(detail)).offset(8);
            make.leading().equalTo(detail);
            make.width().height().equalTo(side);
            make.bottom().equalTo(ViewAttribute::bottom(scroll)).offset(-8);
        });
    }

    sendButton_ = zunMakePublishSendButton(*css_, bindWeak(weak, &ZUNUploadHeroFormViewController::touchSend));
    zunInstallPublishBarButtons(*this, sendButton_,
                                bindWeak(weak, &ZUNUploadHeroFormViewController::touchCancelBarButtonItem));
}

void ZUNUploadHeroFormViewController::setupUI() {
    if (!isViewLoaded()) return;
    setHeroModel(heroFormModel_, heroFormView_);
}

void ZUNUploadHeroFormViewController::setHeroModel(const std::shared_ptr<ZUNHeroFormModel>&,
                                                   const std::shared_ptr<UIView>&) {}

void ZUNUploadHeroFormViewController::setHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    heroFormModel_ = model;
    setupUI();
}

void ZUNUploadHeroFormViewController::setPlaceholderName(const std::string& placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    placeholderName_ = placeholder;
    if (titleTextField_) titleTextField_->setPlaceholder(placeholder);
}

void ZUNUploadHeroFormViewController::setPlaceholderDesc(const std::string& placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    placeholderDesc_ = placeholder;
    if (detailTextView_) detailTextView_->textView()->setPlaceholder(placeholder);
}

void ZUNUploadHeroFormViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

void ZUNUploadHeroFormViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    if (titleTextField_) titleTextField_->becomeFirstResponder();
}

void ZUNUploadHeroFormViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    updateSendBarButtonItem();
}

void ZUNUploadHeroFormViewController::updateSendBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sendButton_) return;
    const auto& validators = inputValidator_;
    const bool descriptionValid = zunPassesLimit(validators ? validators->lineupDescription : nullptr,
                                                 detailTextView_ ? detailTextView_->textView()->text() : "");
    const bool titleValid =
        zunPassesLimit(validators ? validators->lineupTitle : nullptr, titleTextField_ ? titleTextField_->text() : "");
    sendButton_->setEnabled(descriptionValid && titleValid);
}

std::shared_ptr<UIViewController> ZUNUploadHeroFormViewController::receivingViewController() const {
    auto navigation = navigationController();
    if (!navigation) return nullptr;
    const auto& stack = navigation->viewControllers();
    // From the screen just below the form downwards: the first that takes the
    // formation, wherever it stands.
    auto me = std::find_if(stack.rbegin(), stack.rend(), [this](const auto& c) { return c.get() == this; });
    if (me == stack.rend()) return nullptr;
    for (auto it = std::next(me); it != stack.rend(); ++it) {
        if (std::dynamic_pointer_cast<ZUNHeroFormUploadReceiver>(*it)) return *it;
    }
    return nullptr;
}

void ZUNUploadHeroFormViewController::touchSend() {
    ZUN_ASSERT_MAIN_THREAD();
    auto receiver = receivingViewController();
    const std::string description =
        stringByTrimmingWhitespaceAndNewlines(detailTextView_ ? detailTextView_->textView()->text() : "");
    const std::string title = stringByTrimmingWhitespaceAndNewlines(titleTextField_ ? titleTextField_->text() : "");
    if (sendAction_) {
        sendAction_(heroFormModel_, title, description);
    } else if (auto taker = std::dynamic_pointer_cast<ZUNHeroFormUploadReceiver>(receiver)) {
        taker->uploadHeroFormModel(heroFormModel_, title, description);
    }
    exit();
}

void ZUNUploadHeroFormViewController::touchCancelBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNUploadHeroFormViewController> weak = self<ZUNUploadHeroFormViewController>();
    exitAlert_ = std::make_shared<ZUNAlertView>(std::nullopt, kExitQuestion);
    exitAlert_->addButtonWithTitle(kCancelTitle,
                                   bindWeak(weak, &ZUNUploadHeroFormViewController::alertViewClickedButtonAtIndex, 0));
    exitAlert_->addButtonWithTitle("确定",
                                   bindWeak(weak, &ZUNUploadHeroFormViewController::alertViewClickedButtonAtIndex, 1));
    exitAlert_->show();
}

void ZUNUploadHeroFormViewController::alertViewClickedButtonAtIndex(long buttonIndex) {
    if (buttonIndex == 1) exit();
}

void ZUNUploadHeroFormViewController::exit() {
    ZUN_ASSERT_MAIN_THREAD();
    if (exitAction_) {
        exitAction_();
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
    if (auto receiver = receivingViewController()) {
        navigation->popToViewController(receiver, true);
    } else {
        navigation->popViewControllerAnimated(true);
    }
}
