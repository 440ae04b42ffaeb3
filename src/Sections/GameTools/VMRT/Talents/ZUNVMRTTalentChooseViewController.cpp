#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseViewController.h"

#include <cmath>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPoint.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseItemViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentTopView.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::int64_t vmrtChooserLevel(const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
    return attribute ? static_cast<std::int64_t>(attribute->level) : 0;
}

}  // namespace

std::shared_ptr<ZUNVMRTTalentChooseViewController> ZUNVMRTTalentChooseViewController::initWithAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    return std::make_shared<ZUNVMRTTalentChooseViewController>(std::move(attribute));
}

ZUNVMRTTalentChooseViewController::ZUNVMRTTalentChooseViewController(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    setAttribute(std::move(attribute));
    isLowLevel_ = vmrtChooserLevel(attribute_) < kLowestTalentLevel;
}

ZUNVMRTTalentChooseViewController::~ZUNVMRTTalentChooseViewController() = default;

void ZUNVMRTTalentChooseViewController::setAttribute(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    ZUN_ASSERT_MAIN_THREAD();
    attribute_ = std::move(attribute);
    const std::int64_t school =
        attribute_ && attribute_->school ? static_cast<std::int64_t>(attribute_->school->identifier) : 0;
    talentDBModel_ = ZUNVMRTTalentDBModel::initWithSchoolId(school);
    ZUNVMRTPoint::point()->beginWithCharacterLevel(vmrtChooserLevel(attribute_));
}

void ZUNVMRTTalentChooseViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setTitle("选择天赋");
    setEdgesForExtendedLayout(UIRectEdgeNone);
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    auto root = view();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();

    topView_ = ZUNVMRTTalentTopView::initWithFrame(CGRectZero);
    root->addSubview(topView_);
    CGFloat topHeight = std::round(screenWidth * 181 / 720);
    if (!isLowLevel_) topHeight += css->heightOfTalentChooseTopView();
    ConstraintBuilder::make(topView_, [&root, topHeight](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(root);
        make.height().equalTo(topHeight);
    });
    std::weak_ptr<ZUNVMRTTalentChooseViewController> weakSelf = self<ZUNVMRTTalentChooseViewController>();
    topView_->resetBlock = bindWeak(weakSelf, &ZUNVMRTTalentChooseViewController::reset);
    setupTalentItems();

    bottomButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    root->addSubview(bottomButton_);
    ConstraintBuilder::make(bottomButton_, [&root, &css, margin](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(root)).offset(-margin);
        make.height().equalTo(css->heightOfTalentChosseBottomButton());
        make.bottom().equalTo(ViewAttribute::bottom(root)).offset(-margin);
    });
    topView_->setIsShowPointView(!isLowLevel_);
    if (!isLowLevel_) {
        applySolidStyleWithTintColor(*bottomButton_, *css->colorOfBlueTint());
        bottomButton_->titleLabel()->setFont(css->fontOfH2());
        bottomButton_->setTitle("保存", UIControlStateNormal);
        bottomButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNVMRTTalentChooseViewController::save),
                                 UIControlEventTouchUpInside, "save");
    }

    const CGFloat pageBottom = 2 * css->lengthOfVerticalSpacing1() + css->heightOfOperationView();
    for (std::size_t i = 0; i < ZUNVMRTTalentDBModel::slotCount; ++i) {
        auto page =
            ZUNVMRTTalentChooseItemViewController::initWithPostionType(static_cast<std::int64_t>(i), attribute_);
        addChildViewController(page);
        root->addSubview(page->view());
        page->didMoveToParentViewController(self<ZUNVMRTTalentChooseViewController>());
        ConstraintBuilder::make(page->view(), [this, &root, &css, pageBottom](ConstraintMaker& make) {
            make.leading().trailing().equalTo(root);
            make.top().equalTo(ViewAttribute::bottom(topView_)).offset(css->talentChooseItemtableViewToTop());
            make.bottom().equalTo(ViewAttribute::bottom(root)).offset(-pageBottom);
        });
        page->selectBlock = bindWeak(weakSelf, &ZUNVMRTTalentChooseViewController::slotSelected, i);
        page->addOrMinusBlock = bindWeak(weakSelf, &ZUNVMRTTalentChooseViewController::slotLevelChanged, i);
        page->view()->setHidden(true);
        chooseItemVCs_.push_back(std::move(page));
    }
    loadData();
}

void ZUNVMRTTalentChooseViewController::setupTalentItems() {
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const std::int64_t level = vmrtChooserLevel(attribute_);
    topItems_.clear();
    std::weak_ptr<ZUNVMRTTalentChooseViewController> weakSelf = self<ZUNVMRTTalentChooseViewController>();
    const auto& items = topView_->talentItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        auto data = ZUNVMRTTalentTopItemData::initWithIndex(static_cast<std::int64_t>(i));
        topItems_.push_back(data);
        item->iconButton()->setAdjustsImageWhenHighlighted(false);
        const std::string& slotLevel = ZUNVMRTTalentDBModel::group()[i];
        if (level < PlatformNumberText::integerValue(slotLevel)) {
            data->icon = UIImage::imageNamed("img_vmrt_lockedgift");
            data->name = slotLevel + "修开启";
        } else {
            item->iconButton()->setBackgroundColor(css->skillTitleLabelBackgroundColor());
        }
        item->setIsShowCountLabel(false);
        item->nameLabel()->setText(data->name);
        cancelImageLoadForState(*item->iconButton(), UIControlStateNormal);
        item->iconButton()->setImage(data->icon, UIControlStateNormal);
        item->setCorerRadiusType(3);
        // Locked slots can be looked at too.
        item->iconButton()->addTarget(nullptr,
                                      bindWeak(weakSelf, &ZUNVMRTTalentChooseViewController::showChooseItemAtIndex, i),
                                      UIControlEventTouchUpInside, "showSlot");
    }
    items[0]->setCorerRadiusType(0);
}

void ZUNVMRTTalentChooseViewController::markSlot(std::size_t index) {
    const auto& items = topView_->talentItems();
    for (const auto& item : items) item->setCorerRadiusType(3);
    if (index < items.size()) items[index]->setCorerRadiusType(0);
}

void ZUNVMRTTalentChooseViewController::showChooseItemAtIndex(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= chooseItemVCs_.size()) return;
    const auto& page = chooseItemVCs_[index];
    markSlot(index);
    page->view()->setHidden(false);
    if (currentChooseItemVC_ && currentChooseItemVC_ != page) {
        const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
        UIView::transitionFromView(
            currentChooseItemVC_->view(), page->view(), css->transitionDuration(),
            UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews, nullptr);
    }
    view()->bringSubviewToFront(page->view());
    currentChooseItemVC_ = page;
}

void ZUNVMRTTalentChooseViewController::loadData() {
    refreshPointLabel();
    showChooseItemAtIndex(0);
    const auto& slots = talentDBModel_->skillArrays();
    for (std::size_t i = 0; i < chooseItemVCs_.size(); ++i) chooseItemVCs_[i]->setEntranceDataSource(slots[i]);
    refreshSaveButton();
}

void ZUNVMRTTalentChooseViewController::refreshPointLabel() {
    const auto& point = ZUNVMRTPoint::point();
    topView_->pointValueLabel()->setText(std::to_string(vmrtChooserLevel(attribute_) - point->currentPoint()));
}

void ZUNVMRTTalentChooseViewController::refreshSaveButton() {
    bottomButton_->setEnabled(!getAllSelectedSkillItems().empty());
}

ZUNVMRTSkillItemModel::Array ZUNVMRTTalentChooseViewController::getAllSelectedSkillItems() const {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTSkillItemModel::Array talents;
    for (const auto& page : chooseItemVCs_) {
        auto item = page->selectedItemModel();
        if (item && item->levelValue() > 0) talents.push_back(std::move(item));
    }
    return talents;
}

void ZUNVMRTTalentChooseViewController::slotSelected(std::size_t index,
                                                     const std::shared_ptr<ZUNVMRTSkillItemModel>& item) {
    const auto& slot = topView_->talentItems().at(index);
    slot->nameLabel()->setText(item->name);
    std::optional<NSURL> url;
    if (item->icon) url = NSURL::URLWithString(*item->icon);
    setImageWithURL(slot->iconButton(), url, UIControlStateNormal);
    slot->setIsShowCountLabel(item->levelValue() != 0);
    slot->setCountString(item->level);
}

void ZUNVMRTTalentChooseViewController::slotLevelChanged(std::size_t index, const std::string& level) {
    const auto& slot = topView_->talentItems().at(index);
    slot->setIsShowCountLabel(PlatformNumberText::integerValue(level) != 0);
    slot->setCountString(level);
    refreshPointLabel();
    refreshSaveButton();
}

void ZUNVMRTTalentChooseViewController::save() {
    ZUN_ASSERT_MAIN_THREAD();
    if (saveBlock) saveBlock(getAllSelectedSkillItems());
    goBack();
}

void ZUNVMRTTalentChooseViewController::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTPoint::point()->setCurrentPoint(0);
    setupTalentItems();
    loadData();
}
