#include "Sections/GameTools/VMRT/Publish/ZUNVMRTSimulatorPublishViewController.h"

#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameSimulatorStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTSimulatorPublishStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextView.h"
#include "Sections/GameTools/Lineup/ZUNPublishFormSupport.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeContentViewController.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTPickBasicAttributesViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeConfigModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Publish/ZUNVMRTPickItemView.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSelectSkillViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillContentViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentContentViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTSimulatorPublishViewController> ZUNVMRTSimulatorPublishViewController::init() {
    return std::make_shared<ZUNVMRTSimulatorPublishViewController>();
}

void ZUNVMRTSimulatorPublishViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNVMRTSimulatorPublishViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return init(); });
}

ZUNVMRTSimulatorPublishViewController::ZUNVMRTSimulatorPublishViewController() = default;

ZUNVMRTSimulatorPublishViewController::~ZUNVMRTSimulatorPublishViewController() = default;

void ZUNVMRTSimulatorPublishViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGameSimulatorPublishBaseViewController::viewDidLoad();
    publishCss_ = ZUNVMRTSimulatorPublishStyleSheet::currentStyleSheet();
    setTitle("技能搭配");
    setPlaceholderName("搭配名称");
    setPlaceholderDesc("搭配简介");
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();

    attributePickItemView_ = makePickItemView("基本属性", "选择职业、场景", "选择职业、场景", true);
    attributePickItemView_->addTarget(
        nullptr, bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openBasicAttributePicker),
        UIControlEventTouchUpInside, "openBasicAttributePicker");
    skillPickItemView_ = makePickItemView("技能", "请选择技能", "先选择基本属性", false);
    skillPickItemView_->addTarget(nullptr, bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openSkillPicker),
                                  UIControlEventTouchUpInside, "openSkillPicker");
    talentPickItemView_ = makePickItemView("天赋", "请选择天赋", "先选择基本属性", false);
    talentPickItemView_->addTarget(nullptr,
                                   bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openTalentChooser),
                                   UIControlEventTouchUpInside, "openTalentChooser");
    reContraintPickItemView(attributePickItemView_, descTextView(), false);
    reContraintPickItemView(skillPickItemView_, attributePickItemView_, false);
    reContraintPickItemView(talentPickItemView_, skillPickItemView_, true);

    nameTextField()->addTarget(nullptr,
                               bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::updateSendButtonState),
                               UIControlEventEditingChanged, "updateSendButtonState");
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *this,
        bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::updateTextInputContentOffsetWithKeyboardFrame),
        kKeyboardAnimationKey);
    setShouldAlertForExit([] { return true; });
    setSendAction(bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::publish));
    updateSendButtonState();
}

std::shared_ptr<ZUNVMRTPickItemView> ZUNVMRTSimulatorPublishViewController::makePickItemView(
    const std::string& title, const std::string& detail, const std::string& disabledDetail, bool enabled) {
    auto item = ZUNVMRTPickItemView::initWithFrame(CGRectZero);
    item->setLeftTitle(title, UIControlStateNormal);
    item->setDetailText(disabledDetail, UIControlStateDisabled);
    item->setDetailText(detail, UIControlStateNormal);
    item->setEnabled(enabled);
    contentScrollView()->addSubview(item);
    return item;
}

void ZUNVMRTSimulatorPublishViewController::reContraintPickItemView(const std::shared_ptr<UIView>& itemView,
                                                                    const std::shared_ptr<UIView>& belowView,
                                                                    bool isBottomConstaintedToScrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!itemView || !belowView) return;
    const auto& sheet = css();
    const auto name = nameTextField();
    // The column's width comes from the title field's edges; the row takes
    // only its height from sizeOfPickItemView.
    const CGFloat height = publishCss_->sizeOfPickItemView().height;
    ConstraintBuilder::remake(itemView, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(name);
        make.height().equalTo(height);
        make.top().equalTo(ViewAttribute::bottom(belowView)).offset(sheet->lengthOfVerticalSpacing1());
    });
    if (isBottomConstaintedToScrollView) setColumnBottom(itemView, sheet->lengthOfVerticalGroupSpacing());
}

void ZUNVMRTSimulatorPublishViewController::setColumnBottom(const std::shared_ptr<UIView>& view, CGFloat gap) {
    ZUN_ASSERT_MAIN_THREAD();
    // The content ends where the column's last element ends. That element is
    // placed by the layout of the scroll view's content, which moves it when
    // a card above it grows (a card knows its height only once it has
    // appeared) without laying out this page's view again: the content size
    // follows the element's frame itself.
    std::weak_ptr<const void> observer = self<ZUNVMRTSimulatorPublishViewController>();
    if (columnBottomView_) columnBottomView_->removeObserver(observer, "frame");
    columnBottomView_ = view;
    columnBottomGap_ = gap;
    if (view) {
        std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
        view->addObserver(observer, "frame", NSKeyValueObservingOptionNew, [weakSelf](const PlatformObservedChange&) {
            // Off screen (a step's page on top) the page's own layout catches
            // up when it shows again.
            auto strong = weakSelf.lock();
            if (strong && strong->isViewLoaded() && strong->view()->window()) strong->updateContentSizeToColumn();
        });
    }
    updateContentSizeToColumn();
}

void ZUNVMRTSimulatorPublishViewController::updateContentSizeToColumn() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& scroll = contentScrollView();
    if (!scroll || !columnBottomView_) return;
    const CGSize size = CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                                   CGRectGetMaxY(columnBottomView_->frame()) + columnBottomGap_);
    if (!CGSizeEqualToSize(size, scroll->contentSize())) scroll->setContentSize(size);
}

void ZUNVMRTSimulatorPublishViewController::viewWillLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGameSimulatorPublishBaseViewController::viewWillLayoutSubviews();
    // The page never scrolls sideways.
    const auto& scroll = contentScrollView();
    if (!scroll) return;
    CGSize size = scroll->contentSize();
    size.width = UIScreen::mainScreen()->bounds().size.width;
    scroll->setContentSize(size);
}

void ZUNVMRTSimulatorPublishViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGameSimulatorPublishBaseViewController::viewDidLayoutSubviews();
    updateContentSizeToColumn();
}

void ZUNVMRTSimulatorPublishViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGameSimulatorPublishBaseViewController::viewDidAppear(animated);
    view()->endEditing(true);
}

void ZUNVMRTSimulatorPublishViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGameSimulatorPublishBaseViewController::viewWillDisappear(animated);
    view()->endEditing(true);
}

void ZUNVMRTSimulatorPublishViewController::textViewDidChange(const std::shared_ptr<UITextView>&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateSendButtonState();
}

void ZUNVMRTSimulatorPublishViewController::openBasicAttributePicker() {
    ZUN_ASSERT_MAIN_THREAD();
    auto picker = ZUNVMRTPickBasicAttributesViewController::initWithAttribute(selectedAttribute_);
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
    picker->selectedAttributeBlock = bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::didSelectAttribute);
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ZUNVMRTSimulatorPublishViewController::openSkillPicker() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!selectedAttribute_) return;
    auto page = ZUNVMRTSelectSkillViewController::initWithBasicAttribute(selectedAttribute_, true);
    page->selectedSkills = selectedSkill_ ? selectedSkill_->positiveSkills : ZUNVMRTSkillItemModel::Array{};
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
    page->didSelectSkillBlock = bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::didSelectSkill);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUNVMRTSimulatorPublishViewController::openTalentChooser() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!selectedAttribute_) return;
    // The chooser always starts empty: a save replaces the whole choice.
    auto chooser = ZUNVMRTTalentChooseViewController::initWithAttribute(selectedAttribute_);
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
    chooser->saveBlock = bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::didSaveTalents);
    if (auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void ZUNVMRTSimulatorPublishViewController::addCard(const std::shared_ptr<UIViewController>& card) {
    addChildViewController(card);
    contentScrollView()->addSubview(card->view());
    card->didMoveToParentViewController(self<ZUNVMRTSimulatorPublishViewController>());
}

void ZUNVMRTSimulatorPublishViewController::removeCard(const std::shared_ptr<UIViewController>& card) {
    if (!card) return;
    card->willMoveToParentViewController(nullptr);
    card->view()->removeFromSuperview();
    card->removeFromParentViewController();
}

void ZUNVMRTSimulatorPublishViewController::didSelectAttribute(
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!attribute) return;
    if (!selectedAttribute_) {
        selectedAttribute_ = attribute;
        attributePickItemView_->setHidden(true);
        skillPickItemView_->setEnabled(true);
        talentPickItemView_->setEnabled(true);
        attributeContentViewController_ = std::make_shared<ZUNVMRTBasicAttributeContentViewController>();
        addCard(attributeContentViewController_);
        const auto name = nameTextField();
        const auto desc = descTextView();
        const CGFloat spacing = css()->lengthOfVerticalGroupSpacing();
        ConstraintBuilder::make(attributeContentViewController_->view(), [&](ConstraintMaker& make) {
            make.leading().trailing().equalTo(name);
            make.top().equalTo(ViewAttribute::bottom(desc)).offset(spacing);
        });
        std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
        attributeContentViewController_->setModifyButtonClickedBlock(
            bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openBasicAttributePicker));
        attributeContentViewController_->setAttribute(selectedAttribute_);
        reContraintPickItemView(skillPickItemView_, attributeContentViewController_->view(), false);
    } else if (!attribute->isEqualToAttribute(selectedAttribute_.get())) {
        if (shouldCleanSelectedSkillAndTalentContentWithNewAttribute(attribute)) cleanSelectedSkillAndTalentContent();
        selectedAttribute_ = attribute;
        attributeContentViewController_->setAttribute(selectedAttribute_);
    }
    updateTalentRowText();
    updateSendButtonState();
}

void ZUNVMRTSimulatorPublishViewController::updateTalentRowText() {
    talentPickItemView_->setDetailText(canModifyTalentContent() ? "请选择天赋" : "查看", UIControlStateNormal);
}

bool ZUNVMRTSimulatorPublishViewController::shouldCleanSelectedSkillAndTalentContentWithNewAttribute(
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) const {
    if (!selectedAttribute_ || !attribute) return false;
    const auto& before = selectedAttribute_->school;
    const auto& after = attribute->school;
    const bool sameSchool = (!before && !after) || (before && before->isEqualToSchool(after.get()));
    return !sameSchool || selectedAttribute_->level != attribute->level;
}

void ZUNVMRTSimulatorPublishViewController::cleanSelectedSkillAndTalentContent() {
    ZUN_ASSERT_MAIN_THREAD();
    if (skillContentViewController_) {
        selectedSkill_ = nullptr;
        removeCard(skillContentViewController_);
        skillContentViewController_ = nullptr;
        skillPickItemView_->setHidden(false);
    }
    if (talentContentViewController_) {
        selectedTalents_.clear();
        removeCard(talentContentViewController_);
        talentContentViewController_ = nullptr;
        talentPickItemView_->setHidden(false);
    }
    reContraintPickItemView(skillPickItemView_,
                            attributeContentViewController_ ? attributeContentViewController_->view()
                                                            : std::shared_ptr<UIView>(attributePickItemView_),
                            false);
    reContraintPickItemView(talentPickItemView_, skillPickItemView_, true);
}

bool ZUNVMRTSimulatorPublishViewController::canModifyTalentContent() const {
    return selectedAttribute_ && selectedAttribute_->level >= kTalentLevel;
}

void ZUNVMRTSimulatorPublishViewController::didSelectSkill(const std::shared_ptr<ZUNVMRTSkillModel>& skill) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedSkill_ = skill;
    skillPickItemView_->setHidden(true);
    const auto& sheet = css();
    const CGFloat v1 = sheet->lengthOfVerticalSpacing1();
    const auto name = nameTextField();
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
    if (!skillContentViewController_) {
        skillContentViewController_ =
            ZUNVMRTSkillContentViewController::initWithBasicAttribute(selectedAttribute_, selectedSkill_);
        addCard(skillContentViewController_);
        const auto above = attributeContentViewController_ ? attributeContentViewController_->view()
                                                           : std::shared_ptr<UIView>(attributePickItemView_);
        ConstraintBuilder::make(skillContentViewController_->view(), [&](ConstraintMaker& make) {
            make.leading().trailing().equalTo(name);
            make.top().equalTo(ViewAttribute::bottom(above)).offset(v1);
        });
        skillContentViewController_->setModifyBlock(
            bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openSkillPicker));
    }
    skillContentViewController_->setDisplaySkill(selectedSkill_);
    const auto skillCard = skillContentViewController_->view();
    if (talentContentViewController_) {
        ConstraintBuilder::remake(talentContentViewController_->view(), [&](ConstraintMaker& make) {
            make.leading().trailing().equalTo(name);
            make.top().equalTo(ViewAttribute::bottom(skillCard)).offset(v1);
        });
        setColumnBottom(talentContentViewController_->view(), 0);
    } else {
        reContraintPickItemView(talentPickItemView_, skillCard, true);
    }
    handleScrollViewContentSizeChange();
    updateSendButtonState();
}

void ZUNVMRTSimulatorPublishViewController::didSaveTalents(const ZUNVMRTSkillItemModel::Array& talents) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedTalents_ = talents;
    if (!talentContentViewController_) {
        talentPickItemView_->setHidden(true);
        reContraintPickItemView(talentPickItemView_,
                                skillContentViewController_ ? skillContentViewController_->view()
                                                            : std::shared_ptr<UIView>(skillPickItemView_),
                                false);
        talentContentViewController_ = ZUNVMRTTalentContentViewController::initWithAttribute(selectedAttribute_);
        addCard(talentContentViewController_);
        const auto& sheet = css();
        const auto name = nameTextField();
        const auto above = skillContentViewController_ ? skillContentViewController_->view()
                                                       : std::shared_ptr<UIView>(skillPickItemView_);
        ConstraintBuilder::make(talentContentViewController_->view(), [&](ConstraintMaker& make) {
            make.leading().trailing().equalTo(name);
            make.top().equalTo(ViewAttribute::bottom(above)).offset(sheet->lengthOfVerticalSpacing1());
        });
        setColumnBottom(talentContentViewController_->view(), sheet->lengthOfVerticalGroupSpacing());
        std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self<ZUNVMRTSimulatorPublishViewController>();
        talentContentViewController_->setModifyBlock(
            bindWeak(weakSelf, &ZUNVMRTSimulatorPublishViewController::openTalentChooser));
    }
    talentContentViewController_->setDisplayTalentSkills(selectedTalents_);
    handleScrollViewContentSizeChange();
}

bool ZUNVMRTSimulatorPublishViewController::isSelectedLevelWithinBounds() const {
    if (!selectedAttribute_) return false;
    const auto config = ZUNVMRTBasicAttributeConfigModel::currentModel();
    const auto limits = config ? config->levelLimits : nullptr;
    if (!limits) return true;
    const auto level = static_cast<std::int64_t>(selectedAttribute_->level);
    return level >= limits->min && level <= limits->max;
}

bool ZUNVMRTSimulatorPublishViewController::canPublish() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& validators = inputValidator();
    const std::string title = nameTextField() ? nameTextField()->text() : std::string();
    const std::string desc = descTextView() ? descTextView()->textView()->text() : std::string();
    return zunPassesLimit(validators ? validators->lineupTitle : nullptr, title) &&
           zunPassesLimit(validators ? validators->lineupDescription : nullptr, desc) && selectedAttribute_ &&
           selectedAttribute_->isValidAsInput() && isSelectedLevelWithinBounds() && selectedSkill_ &&
           !selectedSkill_->positiveSkills.empty();
}

void ZUNVMRTSimulatorPublishViewController::updateSendButtonState() {
    ZUN_ASSERT_MAIN_THREAD();
    if (sendButton()) sendButton()->setEnabled(canPublish());
}

void ZUNVMRTSimulatorPublishViewController::publish(const std::string& name, const std::string& description) {
    ZUN_ASSERT_MAIN_THREAD();
    // The send button follows the same rule; a build that fails it (a level
    // outside the configured bounds above all) is never handed on.
    if (!canPublish()) {
        updateSendButtonState();
        return;
    }
    auto model = std::make_shared<ZUNVMRTPublishModel>();
    model->name = name;
    model->desc = description;
    model->attribute = selectedAttribute_;
    model->skill = selectedSkill_;
    model->talentSkills = selectedTalents_;
    ZUNVMRTSimulatorPublishModelNote::post(model);
    goBack();
}

void ZUNVMRTSimulatorPublishViewController::updateTextInputContentOffsetWithKeyboardFrame(CGRect keyboardFrame) {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<UIView> input;
    if (nameTextField() && nameTextField()->isFirstResponder()) {
        input = nameTextField();
    } else if (descTextView() && descTextView()->textView()->isFirstResponder()) {
        input = descTextView();
    }
    if (!input) return;
    const auto& scroll = contentScrollView();
    const CGRect frame = input->frame();
    const CGFloat target = CGRectGetMaxY(frame) - CGRectGetMinY(keyboardFrame);
    if (target > 0) scroll->setContentOffset(CGPointMake(0, target), true);
    const CGFloat guide = topLayoutGuide()->length();
    if (CGRectGetMinY(frame) - scroll->contentOffset().y < guide) {
        scroll->setContentOffset(CGPointMake(0, CGRectGetMinY(frame) - guide - css()->lengthOfVerticalGroupSpacing()),
                                 true);
    }
}

void ZUNVMRTSimulatorPublishViewController::handleScrollViewContentSizeChange() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& scroll = contentScrollView();
    auto self = this->self<ZUNVMRTSimulatorPublishViewController>();
    std::weak_ptr<const void> observer = self;
    scroll->removeObserver(observer, "contentSize");
    std::weak_ptr<ZUNVMRTSimulatorPublishViewController> weakSelf = self;
    scroll->addObserver(observer, "contentSize", NSKeyValueObservingOptionNew,
                        [weakSelf](const PlatformObservedChange& change) {
                            auto strong = weakSelf.lock();
                            const auto* size = change.newAs<CGSize>();
                            if (strong && size) strong->scrollContentSizeChanged(size->height);
                        });
}

void ZUNVMRTSimulatorPublishViewController::scrollContentSizeChanged(CGFloat contentHeight) {
    const auto& scroll = contentScrollView();
    const CGFloat visibleHeight = scroll->bounds().size.height;
    if (contentHeight <= visibleHeight) return;
    const CGFloat offset = scroll->contentOffset().y;
    const CGFloat inset = scroll->contentInset().bottom;
    const auto stop = [this, &scroll](CGFloat target) {
        scroll->setContentOffset(CGPointMake(0, target), true);
        scroll->removeObserver(std::weak_ptr<const void>(self<ZUNVMRTSimulatorPublishViewController>()), "contentSize");
    };
    if (skillContentViewController_) {
        const CGFloat bottom = CGRectGetMaxY(skillContentViewController_->view()->frame());
        if (bottom - offset > visibleHeight) {
            const CGFloat following = talentPickItemView_->isHidden() && talentContentViewController_
                                          ? talentContentViewController_->view()->frame().size.height
                                          : talentPickItemView_->frame().size.height;
            stop(bottom + css()->lengthOfVerticalSpacing1() + following + inset - visibleHeight);
            return;
        }
    }
    if (talentContentViewController_ && talentPickItemView_->isHidden()) {
        const CGFloat bottom = CGRectGetMaxY(talentContentViewController_->view()->frame());
        if (bottom - offset > visibleHeight) stop(bottom + inset - visibleHeight);
    }
}
