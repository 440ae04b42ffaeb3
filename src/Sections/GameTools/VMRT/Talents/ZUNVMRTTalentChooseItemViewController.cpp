#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseItemViewController.h"

#include <algorithm>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPoint.h"
#include "Sections/GameTools/VMRT/Talents/ZUNAddAndMinusView.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseTableViewCell.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTTalentChooseItemViewController> ZUNVMRTTalentChooseItemViewController::initWithPostionType(
    std::int64_t positionType, std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute) {
    return std::make_shared<ZUNVMRTTalentChooseItemViewController>(positionType, std::move(attribute));
}

ZUNVMRTTalentChooseItemViewController::ZUNVMRTTalentChooseItemViewController(
    std::int64_t positionType, std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute)
    : positionType_(positionType), attribute_(std::move(attribute)) {
    const std::int64_t school =
        attribute_ && attribute_->school ? static_cast<std::int64_t>(attribute_->school->identifier) : 0;
    talentDBModel_ = ZUNVMRTTalentDBModel::initWithSchoolId(school);
}

ZUNVMRTTalentChooseItemViewController::~ZUNVMRTTalentChooseItemViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

bool ZUNVMRTTalentChooseItemViewController::isSlotOpen() const {
    const std::int64_t level = attribute_ ? static_cast<std::int64_t>(attribute_->level) : 0;
    return ZUNVMRTTalentDBModel::isSlotOpen(positionType_, level);
}

CGFloat ZUNVMRTTalentChooseItemViewController::getCenterXFromPostionType(std::int64_t positionType) {
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat leading = css->talentChooseLevelItemToleading();
    const CGFloat gap = css->talentChooselevelItemGap();
    const CGFloat width = (screenWidth - 2 * leading - 3 * gap) / 4;
    const auto i = static_cast<CGFloat>(positionType);
    return leading + (2 * i + 1) * width / 2 + i * gap;
}

CGFloat ZUNVMRTTalentChooseItemViewController::baseRowHeight() {
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    return 2 * css->lengthOfGlobalLeftRightMargin() + css->heightOfTalentChooseTopView() +
           css->lengthOfHorizontalSpacing2();
}

void ZUNVMRTTalentChooseItemViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    auto root = view();

    arrowImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_vmrt_arrow"));
    root->addSubview(arrowImageView_);
    const CGFloat centerX = getCenterXFromPostionType(positionType_);
    ConstraintBuilder::make(arrowImageView_, [&root, centerX](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(root));
        make.centerX().equalTo(ViewAttribute::leading(root)).offset(centerX);
    });

    tableView_ = std::make_shared<ZUNUITableView>(root->bounds());
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    tableView_->registerClass<ZUNVMRTTalentChooseTableViewCell>(kCellIdentifier);
    tableView_->setBackgroundColor(css->colorOfListOrCardBackground());
    tableView_->layer()->setBorderColor(css->colorOfIconAndTextView()->CGColor());
    tableView_->layer()->setBorderWidth(css->borderOfTalentChooseItemTableView());
    tableView_->layer()->setCornerRadius(css->cornerRadiusOfIconAndTextView());
    tableView_->setClipsToBounds(true);
    // A locked slot's talents can be read but not chosen.
    tableView_->setAllowsSelection(isSlotOpen());
    auto self = this->self<ZUNVMRTTalentChooseItemViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    root->addSubview(tableView_);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(tableView_, [this, &root, margin](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(arrowImageView_));
        make.leading().equalTo(ViewAttribute::leading(root)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(root)).offset(-margin);
        make.bottom().equalTo(ViewAttribute::bottom(root));
    });
}

void ZUNVMRTTalentChooseItemViewController::setEntranceDataSource(ZUNVMRTSkillItemModel::Array entries) {
    ZUN_ASSERT_MAIN_THREAD();
    entranceDataSource_ = std::move(entries);
    maxLevel_ = 0;
    for (const auto& entry : entranceDataSource_) {
        if (entry) maxLevel_ = std::max(maxLevel_, entry->levelValue());
    }
    setSelectedIndexpath(std::nullopt);
    setDataSource(filterDataWithLevel("0"));
}

void ZUNVMRTTalentChooseItemViewController::updateDataWithLevel(std::int64_t level) {
    ZUN_ASSERT_MAIN_THREAD();
    if (level < 0) return;
    setDataSource(filterDataWithLevel(std::to_string(level)));
}

std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> ZUNVMRTTalentChooseItemViewController::filterDataWithLevel(
    const std::string& level) const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> rows;
    for (const auto& entry : entranceDataSource_) {
        // The exact text: an entry written "01" is listed at no level.
        if (!entry || entry->level != level) continue;
        auto row = std::make_shared<ZUNVMRTTalentItemModel>();
        row->skillItemModel = entry;
        rows.push_back(std::move(row));
    }
    return rows;
}

void ZUNVMRTTalentChooseItemViewController::setDataSource(std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> rows) {
    ZUN_ASSERT_MAIN_THREAD();
    dataSource_ = std::move(rows);
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat base = baseRowHeight();
    const CGFloat textWidth = UIScreen::mainScreen()->bounds().size.width - 4 * css->lengthOfGlobalLeftRightMargin();
    const NSAttributeDictionary attributes{{NSFontAttributeName, css->fontOfH4()}};
    for (const auto& row : dataSource_) {
        if (talentDBModel_) talentDBModel_->setDescStringOfSkill(row->skillItemModel);
        const std::string desc = row->skillItemModel->descString.value_or("");
        row->height = base;
        if (!desc.empty()) {
            const NSAttributedString text(desc, attributes);
            const auto lines = zun_numberOfLines(text, textWidth);
            row->height +=
                zun_estimatedHeight(text, textWidth, static_cast<std::uint64_t>(std::max<std::int64_t>(lines, 0)));
        }
    }
    if (tableView_) tableView_->reloadData();
    if (selectedIndexpath_) reselectRowLater();
}

void ZUNVMRTTalentChooseItemViewController::reselectRowLater() {
    std::weak_ptr<ZUNVMRTTalentChooseItemViewController> weakSelf = self<ZUNVMRTTalentChooseItemViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong || !strong->tableView_ || !strong->selectedIndexpath_) return;
        const auto path = *strong->selectedIndexpath_;
        // A level that lists no row at this position leaves nothing to select.
        if (path.row < 0 || static_cast<std::size_t>(path.row) >= strong->dataSource_.size()) return;
        strong->tableView_->selectRowAtIndexPath(path, false, UITableViewScrollPositionNone);
    });
}

void ZUNVMRTTalentChooseItemViewController::setSelectedIndexpath(std::optional<NSIndexPath> indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    showControlOfRow(selectedIndexpath_, false);
    selectedIndexpath_ = indexPath;
    showControlOfRow(selectedIndexpath_, true);
}

void ZUNVMRTTalentChooseItemViewController::showControlOfRow(const std::optional<NSIndexPath>& indexPath, bool show) {
    if (!indexPath || !tableView_) return;
    auto cell =
        std::dynamic_pointer_cast<ZUNVMRTTalentChooseTableViewCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (cell) cell->addAndMinusView()->setHidden(!show);
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTTalentChooseItemViewController::selectedItemModel() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!selectedIndexpath_) return nullptr;
    const auto row = selectedIndexpath_->row;
    if (row < 0 || static_cast<std::size_t>(row) >= dataSource_.size()) return nullptr;
    return dataSource_[static_cast<std::size_t>(row)]->skillItemModel;
}

NSInteger ZUNVMRTTalentChooseItemViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

CGFloat ZUNVMRTTalentChooseItemViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return 0;
    return dataSource_[static_cast<std::size_t>(indexPath.row)]->height;
}

std::shared_ptr<UITableViewCell> ZUNVMRTTalentChooseItemViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNVMRTTalentChooseTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) return nullptr;
    const auto entry = dataSource_.at(static_cast<std::size_t>(indexPath.row))->skillItemModel;
    cell->setSkillName(entry->name);
    cell->setRequireLevel(entry->requestLevel);
    cell->setDesc(entry->descString);
    std::optional<NSURL> url;
    if (entry->icon) url = NSURL::URLWithString(*entry->icon);
    zun_setImageWithDarkDefaultPlaceholderWithURL(cell->skillIconImageView(), url, ZUNDefaultPlaceholderSizeSmall);

    const auto& control = cell->addAndMinusView();
    control->setCurrentValue(entry->levelValue());
    control->setTotalValue(kTalentPointTotal);
    std::weak_ptr<ZUNVMRTTalentChooseItemViewController> weakSelf = self<ZUNVMRTTalentChooseItemViewController>();
    control->addBlock = [weakSelf, entry](const std::shared_ptr<ZUNAddAndMinusView>& view) {
        if (auto strong = weakSelf.lock()) strong->plusTappedOnRow(view, entry);
    };
    control->minusBlock = bindWeak(weakSelf, &ZUNVMRTTalentChooseItemViewController::minusTapped);
    // Only the selected row shows its control, also on reused cells.
    control->setHidden(!(selectedIndexpath_ && *selectedIndexpath_ == indexPath));
    return cell;
}

std::optional<NSIndexPath> ZUNVMRTTalentChooseItemViewController::willSelectRowAtIndexPath(UITableView&,
                                                                                           NSIndexPath indexPath) {
    if (!isSlotOpen()) return std::nullopt;
    return indexPath;
}

void ZUNVMRTTalentChooseItemViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    setSelectedIndexpath(indexPath);
    const auto entry = dataSource_[static_cast<std::size_t>(indexPath.row)]->skillItemModel;
    if (selectBlock) selectBlock(entry);
}

void ZUNVMRTTalentChooseItemViewController::plusTappedOnRow(const std::shared_ptr<ZUNAddAndMinusView>& control,
                                                            const std::shared_ptr<ZUNVMRTSkillItemModel>& entry) {
    const std::int64_t level = control->currentValue();
    const auto next = filterDataWithLevel(std::to_string(level + 1));
    std::optional<std::int64_t> nextRequestLevel;
    if (!next.empty()) nextRequestLevel = next.front()->skillItemModel->requestLevelValue();
    const auto& point = ZUNVMRTPoint::point();
    // A refused tap changes nothing and says nothing.
    if (!point->raise(level, maxLevel_, entry->requestLevelValue(), nextRequestLevel)) return;
    control->setCurrentValue(level + 1);
    updateDataWithLevel(level + 1);
    if (addOrMinusBlock) addOrMinusBlock(std::to_string(level + 1));
}

void ZUNVMRTTalentChooseItemViewController::minusTapped(const std::shared_ptr<ZUNAddAndMinusView>& control) {
    const std::int64_t level = control->currentValue();
    if (!ZUNVMRTPoint::point()->lower(level)) return;
    control->setCurrentValue(level - 1);
    updateDataWithLevel(level - 1);
    if (addOrMinusBlock) addOrMinusBlock(std::to_string(level - 1));
}
