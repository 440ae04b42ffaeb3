#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"

#include <algorithm>
#include <cmath>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleCollectionViewSectionTitleView.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kVMRTSkillCellIdentifier = "ZUNVMRTSkillCollectionViewCell";
const char* const kVMRTSkillHeaderIdentifier = "ZUNVMRTSkillCardStyleCollectionViewSectionTitleView";
// Five skills fill a row of the board.
constexpr std::int64_t kVMRTSkillsPerRow = 5;

std::string vmrtFormatCount(const char* format, std::int64_t value) {
    std::string text(format);
    const auto at = text.find("%ld");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

}  // namespace

std::shared_ptr<ZUNVMRTSkillCardStyleViewController> ZUNVMRTSkillCardStyleViewController::init() {
    return initWithSelectionEnabled(false);
}

std::shared_ptr<ZUNVMRTSkillCardStyleViewController> ZUNVMRTSkillCardStyleViewController::initWithSelectionEnabled(
    bool enabled) {
    return std::make_shared<ZUNVMRTSkillCardStyleViewController>(nullptr, enabled);
}

std::shared_ptr<ZUNVMRTSkillCardStyleViewController> ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    return initWithBasicAttribute(std::move(attribute), true);
}

std::shared_ptr<ZUNVMRTSkillCardStyleViewController> ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enableSelection) {
    return std::make_shared<ZUNVMRTSkillCardStyleViewController>(std::move(attribute), enableSelection);
}

ZUNVMRTSkillCardStyleViewController::ZUNVMRTSkillCardStyleViewController(
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enabledSelection)
    : attribute_(std::move(attribute)) {
    commonSetup();
    enabledSelection_ = enabledSelection;
}

ZUNVMRTSkillCardStyleViewController::~ZUNVMRTSkillCardStyleViewController() {
    if (collectionView_) {
        collectionView_->setDelegate(nullptr);
        collectionView_->setDataSource(nullptr);
    }
}

void ZUNVMRTSkillCardStyleViewController::commonSetup() {
    css_ = ZUNVMRTSkillStyleSheet::currentStyleSheet();
    maxSelectionCount = 2147483647;
    minSelectionCount = 1;
    displaySectionTitleWhenThereIsOneSection = false;
    computeSectionIndices();
}

void ZUNVMRTSkillCardStyleViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto root = view();

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    layout->setMinimumInteritemSpacing(css_->interSpaceOfSkillItem());
    layout->setMinimumLineSpacing(css_->lengthOfGlobalLeftRightMargin());
    collectionView_ = std::make_shared<ZUNUICollectionView>(root->bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->registerClass(
        UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
            return ZUNVMRTSkillCollectionViewCell::initWithFrame(frame);
        }),
        kVMRTSkillCellIdentifier);
    collectionView_->registerClass(
        UICollectionView::SupplementaryViewFactory([](CGRect frame) -> std::shared_ptr<UICollectionReusableView> {
            return ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::initWithFrame(frame);
        }),
        UICollectionElementKindSectionHeader, kVMRTSkillHeaderIdentifier);
    collectionView_->setScrollsToTop(enabledSelection_);
    collectionView_->setScrollEnabled(enabledSelection_);
    collectionView_->setAllowsMultipleSelection(enabledSelection_);
    auto self = this->self<ZUNVMRTSkillCardStyleViewController>();
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    root->addSubview(collectionView_);
    ConstraintBuilder::make(collectionView_, [&root](ConstraintMaker& make) { make.edges().equalTo(root); });

    if (enabledSelection_) {
        setupSaveBar();
        collectionView_->reloadData();
        initSelectedSkills();
    }
    loadingView_ = ZUNLoadingView::initWithFrame(root->bounds(), root);
    loadingView_->hide();
    setLoadingViewStatus();
}

void ZUNVMRTSkillCardStyleViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    setLoadingViewStatus();
}

void ZUNVMRTSkillCardStyleViewController::setupSaveBar() {
    auto root = view();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat v1 = css_->lengthOfVerticalSpacing1();
    const CGFloat barHeight = css_->heightOfSaveButtonContainerView();

    auto bar = std::make_shared<UIView>(CGRectZero);
    bar->setBackgroundColor(css_->colorOfBackground());
    root->addSubview(bar);
    ConstraintBuilder::make(bar, [&root, barHeight](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(root);
        make.height().equalTo(barHeight);
    });

    saveButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*saveButton_, *css_->colorOfBlueTint());
    saveButton_->setTitle("保存", UIControlStateNormal);
    std::weak_ptr<ZUNVMRTSkillCardStyleViewController> weakSelf = self<ZUNVMRTSkillCardStyleViewController>();
    saveButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNVMRTSkillCardStyleViewController::pressSaveButton),
                           UIControlEventTouchUpInside, "pressSaveButton");
    bar->addSubview(saveButton_);
    ConstraintBuilder::make(saveButton_, [&bar, margin, v1](ConstraintMaker& make) {
        make.edges().equalTo(bar).insets(UIEdgeInsetsMake(v1, margin, v1, margin));
    });

    UIEdgeInsets insets = collectionView_->contentInset();
    insets.bottom = barHeight;
    collectionView_->setContentInset(insets);
    updateSaveButtonStateForSelectedSkills(selectedSkills);
}

void ZUNVMRTSkillCardStyleViewController::setSkill(std::shared_ptr<ZUNVMRTSkillModel> skill) {
    ZUN_ASSERT_MAIN_THREAD();
    skill_ = std::move(skill);
    computeSectionIndices();
    if (collectionView_) collectionView_->reloadData();
    setLoadingViewStatus();
}

void ZUNVMRTSkillCardStyleViewController::computeSectionIndices() {
    std::int64_t next = 0;
    const auto place = [this, &next](const ZUNVMRTSkillItemModel::Array* group) {
        return skill_ && !group->empty() ? next++ : ZUNVMRTSkillSectionNone;
    };
    const ZUNVMRTSkillItemModel::Array none;
    activeSkillSectionIndex_ = place(skill_ ? &skill_->positiveSkills : &none);
    passitiveSkillSectionIndex_ = place(skill_ ? &skill_->negativeSkills : &none);
    stuntSkillSectionIndex_ = place(skill_ ? &skill_->stuntSkills : &none);
    talentSkillSectionIndex_ = place(skill_ ? &skill_->talentSkills : &none);
}

const ZUNVMRTSkillItemModel::Array* ZUNVMRTSkillCardStyleViewController::groupOfSection(std::int64_t section) const {
    if (!skill_ || section == ZUNVMRTSkillSectionNone) return nullptr;
    if (section == activeSkillSectionIndex_) return &skill_->positiveSkills;
    if (section == passitiveSkillSectionIndex_) return &skill_->negativeSkills;
    if (section == stuntSkillSectionIndex_) return &skill_->stuntSkills;
    if (section == talentSkillSectionIndex_) return &skill_->talentSkills;
    return nullptr;
}

std::int64_t ZUNVMRTSkillCardStyleViewController::numberOfSections() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::int64_t count = 0;
    for (auto index :
         {activeSkillSectionIndex_, passitiveSkillSectionIndex_, stuntSkillSectionIndex_, talentSkillSectionIndex_}) {
        if (index != ZUNVMRTSkillSectionNone) ++count;
    }
    return count;
}

std::optional<std::string> ZUNVMRTSkillCardStyleViewController::sectionTitleForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t section = indexPath.section;
    if (section == activeSkillSectionIndex_) {
        if (!enabledSelection_) return "主动技能";
        std::string title = "主动技能（可选%ld~%ld个）";
        title = vmrtFormatCount(title.c_str(), minSelectionCount);
        return vmrtFormatCount(title.c_str(), maxSelectionCount);
    }
    if (section == passitiveSkillSectionIndex_) return enabledSelection_ ? "被动技能（固定）" : "被动技能";
    if (section == stuntSkillSectionIndex_) return enabledSelection_ ? "绝技技能（固定）" : "绝技技能";
    if (section == talentSkillSectionIndex_) return "天赋";
    return std::nullopt;
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTSkillCardStyleViewController::getSkillByIndexPath(
    NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto* group = groupOfSection(indexPath.section);
    if (!group || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= group->size()) return nullptr;
    return (*group)[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTSkillCardStyleViewController::getSkillFromDBWithIndexPath(
    NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = getSkillByIndexPath(indexPath);
    if (!item || !item->identifier) return nullptr;
    const auto schoolId =
        static_cast<std::int64_t>(attribute_ && attribute_->school ? attribute_->school->identifier : 0);
    if (indexPath.section == talentSkillSectionIndex_) {
        return ZUNVMRTTalentDBModel::initWithSchoolId(schoolId)->skillItemWithId(*item->identifier);
    }
    return ZUNVMRTSkillDBModel::initWithSchoolId(schoolId)->skillItemWithId(*item->identifier);
}

ZUNVMRTSkillItemModel::Array ZUNVMRTSkillCardStyleViewController::getSelectedPositiveSkills() const {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTSkillItemModel::Array chosen;
    if (!collectionView_) return chosen;
    auto paths = collectionView_->indexPathsForSelectedItems();
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        if (path.section != activeSkillSectionIndex_) continue;
        if (auto item = getSkillByIndexPath(path)) chosen.push_back(std::move(item));
    }
    return chosen;
}

void ZUNVMRTSkillCardStyleViewController::defaultActionWhenClickSkillIconWithIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto detail = ZUNVMRTSkillDetailViewController::initWithSkillItemModel(getSkillFromDBWithIndexPath(indexPath));
    detail->setIsTalentItemModel(indexPath.section == talentSkillSectionIndex_);
    zun_presentViewControllerWithBlurTransition(*this, detail, true, nullptr);
}

void ZUNVMRTSkillCardStyleViewController::updateSaveButtonStateForSelectedSkills(
    const ZUNVMRTSkillItemModel::Array& skills) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!saveButton_) return;
    std::int64_t count = 0;
    if (!skills.empty()) {
        count = static_cast<std::int64_t>(selectedSkills.size());
    } else if (collectionView_) {
        count = static_cast<std::int64_t>(collectionView_->indexPathsForSelectedItems().size());
    }
    saveButton_->setEnabled(count >= minSelectionCount);
}

void ZUNVMRTSkillCardStyleViewController::pressSaveButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (didSelectSkillBlock) {
        auto saved = std::make_shared<ZUNVMRTSkillModel>();
        saved->positiveSkills = getSelectedPositiveSkills();
        if (skill_) {
            saved->negativeSkills = skill_->negativeSkills;
            saved->stuntSkills = skill_->stuntSkills;
        }
        auto block = didSelectSkillBlock;
        block(saved);
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUNVMRTSkillCardStyleViewController::initSelectedSkills() {
    if (selectedSkills.empty() || !skill_ || skill_->positiveSkills.empty()) return;
    const auto& active = skill_->positiveSkills;
    for (std::size_t row = 0; row < active.size(); ++row) {
        const bool chosen = std::any_of(selectedSkills.begin(), selectedSkills.end(),
                                        [&](const auto& picked) { return active[row]->isEqualToSkillItem(picked); });
        if (!chosen) continue;
        collectionView_->selectItemAtIndexPath(
            NSIndexPath::indexPathForItem(static_cast<NSInteger>(row), activeSkillSectionIndex_), false,
            UICollectionViewScrollPositionNone);
    }
}

void ZUNVMRTSkillCardStyleViewController::setLoadingViewStatus() {
    if (!loadingView_) return;
    if (skill_ && !skill_->isEmpty()) {
        loadingView_->hide();
        return;
    }
    std::string title = "找不到技能";
    if (attribute_) {
        const std::string school = attribute_->school && attribute_->school->name ? *attribute_->school->name : "";
        title = school + std::to_string(attribute_->level) + "级找不到技能";
    }
    loadingView_->emptyWithTitle(title, std::nullopt);
}

CGSize ZUNVMRTSkillCardStyleViewController::headerSizeForSection(std::int64_t) const {
    if (numberOfSections() == 1 && !displaySectionTitleWhenThereIsOneSection) return CGSizeZero;
    return css_->sizeOfSkillSectionTitle();
}

CGFloat ZUNVMRTSkillCardStyleViewController::heightForSkillModel() const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t sections = numberOfSections();
    if (!skill_ || sections == 0) return 0;
    const CGFloat itemHeight = css_->sizeOfSkillItem().height;
    const CGFloat headerHeight = css_->sizeOfSkillSectionTitle().height;
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat v2 = css_->lengthOfVerticalSpacing2();
    const auto rowsOf = [](std::size_t count) {
        return std::max<std::int64_t>(1,
                                      (static_cast<std::int64_t>(count) + kVMRTSkillsPerRow - 1) / kVMRTSkillsPerRow);
    };
    CGFloat height = 0;
    for (std::int64_t section = 0; section < sections; ++section) {
        const auto* group = groupOfSection(section);
        const auto rows = rowsOf(group ? group->size() : 0);
        height += rows * itemHeight + (rows - 1) * margin;
        if (sections == 1) {
            if (displaySectionTitleWhenThereIsOneSection) height += headerHeight + v2 + margin;
        } else {
            height += headerHeight + v2 + (section == sections - 1 ? 0 : margin);
        }
    }
    return height;
}

NSInteger ZUNVMRTSkillCardStyleViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return numberOfSections();
}

NSInteger ZUNVMRTSkillCardStyleViewController::numberOfItemsInSection(UICollectionView&, NSInteger section) {
    const auto* group = groupOfSection(section);
    return group ? static_cast<NSInteger>(group->size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNVMRTSkillCardStyleViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kVMRTSkillCellIdentifier, indexPath);
    if (auto skillCell = std::dynamic_pointer_cast<ZUNVMRTSkillCollectionViewCell>(cell))
        setupCell(*skillCell, indexPath);
    return cell;
}

void ZUNVMRTSkillCardStyleViewController::setupCell(ZUNVMRTSkillCollectionViewCell& cell, NSIndexPath indexPath) {
    auto item = getSkillByIndexPath(indexPath);
    const bool active = indexPath.section == activeSkillSectionIndex_;
    const bool talent = indexPath.section == talentSkillSectionIndex_;
    cell.setData(item, !(active && enabledSelection_));
    if (talent) {
        cell.skillDisplayView()->setIsShowCountLabel(true);
        cell.skillDisplayView()->setCountString(item ? item->level : std::nullopt);
    }
    cell.setCornerRadiusType(enabledSelection_ ? 1 : 0);
    std::weak_ptr<ZUNVMRTSkillCardStyleViewController> weakSelf = self<ZUNVMRTSkillCardStyleViewController>();
    cell.setClickSkillIconBlock([weakSelf, indexPath, talent] {
        auto board = weakSelf.lock();
        if (!board) return;
        if (board->didClickSkillIconBlock) {
            auto block = board->didClickSkillIconBlock;
            block(board->getSkillFromDBWithIndexPath(indexPath), talent);
        } else {
            board->defaultActionWhenClickSkillIconWithIndexPath(indexPath);
        }
    });
}

std::shared_ptr<UICollectionReusableView> ZUNVMRTSkillCardStyleViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    if (kind != UICollectionElementKindSectionHeader) return nullptr;
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kVMRTSkillHeaderIdentifier, indexPath);
    if (auto header = std::dynamic_pointer_cast<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>(view)) {
        header->setTitle(sectionTitleForIndexPath(indexPath));
    }
    return view;
}

std::optional<CGSize> ZUNVMRTSkillCardStyleViewController::sizeForItemAtIndexPath(UICollectionView&,
                                                                                  UICollectionViewLayout&,
                                                                                  NSIndexPath indexPath) {
    if (indexPath.section == activeSkillSectionIndex_ && enabledSelection_)
        return css_->sizeOfSkillItemWithPickButton();
    return css_->sizeOfSkillItem();
}

std::optional<UIEdgeInsets> ZUNVMRTSkillCardStyleViewController::insetForSectionAtIndex(UICollectionView&,
                                                                                        UICollectionViewLayout&,
                                                                                        NSInteger section) {
    const std::int64_t sections = numberOfSections();
    const CGFloat v2 = css_->lengthOfVerticalSpacing2();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    if (sections == 1) {
        if (!displaySectionTitleWhenThereIsOneSection) return UIEdgeInsetsZero;
        return UIEdgeInsetsMake(v2, 0, margin, 0);
    }
    return UIEdgeInsetsMake(v2, 0, section == sections - 1 ? 0 : margin, 0);
}

std::optional<CGSize> ZUNVMRTSkillCardStyleViewController::referenceSizeForHeaderInSection(UICollectionView&,
                                                                                           UICollectionViewLayout&,
                                                                                           NSInteger section) {
    return headerSizeForSection(section);
}

bool ZUNVMRTSkillCardStyleViewController::shouldSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (!enabledSelection_) return true;
    return indexPath.section == activeSkillSectionIndex_;
}

void ZUNVMRTSkillCardStyleViewController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                   NSIndexPath indexPath) {
    if (!enabledSelection_ || indexPath.section != activeSkillSectionIndex_) return;
    if (static_cast<std::int64_t>(collectionView.indexPathsForSelectedItems().size()) > maxSelectionCount) {
        collectionView.deselectItemAtIndexPath(indexPath, false);
        showInfoWithStatus(vmrtFormatCount("最多可选%ld项技能", maxSelectionCount));
    }
    updateSaveButtonStateForSelectedSkills({});
}

void ZUNVMRTSkillCardStyleViewController::didDeselectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (!enabledSelection_ || indexPath.section != activeSkillSectionIndex_) return;
    updateSaveButtonStateForSelectedSkills({});
}
