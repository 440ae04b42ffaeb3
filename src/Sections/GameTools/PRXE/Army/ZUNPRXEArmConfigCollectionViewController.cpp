#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigCollectionViewController.h"

#include <cmath>

#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Army/ZUNArmConfigCell.h"
#include "Sections/GameTools/PRXE/Army/ZUNPRXEArmConfigModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNPRXEPropertyDetailViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"
#include "Sections/GameTools/PRXE/Formation/ZUNSingleLineLabel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"
#include "Sections/GameTools/PRXE/Publish/ZUNPRXEUploadHeroFormViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

constexpr const char* kPRXEArmHeroCellIdentifier = "ZUNPRXEArmConfigHeroCell";
constexpr const char* kPRXEArmSkillCellIdentifier = "ZUNPRXEArmConfigSkillCell";
constexpr const char* kPRXEArmPlainCellIdentifier = "UICollectionViewCell";
constexpr const char* kPRXEArmHeaderIdentifier = "UICollectionReusableView";

const char* prxeArmPositionName(long position) {
    switch (position) {
        case 0:
            return "大营";
        case 1:
            return "中军";
        case 2:
            return "前锋";
        default:
            return "";
    }
}

}  // namespace

// The flow layout reads sizes from the collection view's delegate; this one
// answers them from the page and passes taps on.
class ZUNPRXEArmConfigCollectionViewController::LayoutDelegate : public UICollectionViewDelegateFlowLayout {
public:
    explicit LayoutDelegate(std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> page) : page_(std::move(page)) {}

    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& view, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        auto page = page_.lock();
        return page ? std::optional<CGSize>(page->sizeForItemAtIndexPath(view, indexPath)) : std::nullopt;
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override {
        auto page = page_.lock();
        return page ? std::optional<UIEdgeInsets>(page->insetForSection()) : std::nullopt;
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger) override {
        auto page = page_.lock();
        return page ? std::optional<CGFloat>(page->minimumSpacing()) : std::nullopt;
    }
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger) override {
        auto page = page_.lock();
        return page ? std::optional<CGFloat>(page->minimumSpacing()) : std::nullopt;
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        auto page = page_.lock();
        return page ? std::optional<CGSize>(page->referenceSizeForHeaderInSection(section)) : std::nullopt;
    }
    void didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath indexPath) override {
        if (auto page = page_.lock()) page->didSelectItemAtIndexPath(view, indexPath);
    }

private:
    std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> page_;
};

ZUNPRXEArmConfigCollectionViewController::ZUNPRXEArmConfigCollectionViewController(
    std::shared_ptr<UICollectionViewFlowLayout> layout)
    : ZUNUICollectionViewController(std::move(layout)) {}

ZUNPRXEArmConfigCollectionViewController::~ZUNPRXEArmConfigCollectionViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNPRXEArmConfigCollectionViewController>
ZUNPRXEArmConfigCollectionViewController::initWithCollectionViewLayout(
    std::shared_ptr<UICollectionViewFlowLayout> layout) {
    return std::make_shared<ZUNPRXEArmConfigCollectionViewController>(
        layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>());
}

void ZUNPRXEArmConfigCollectionViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return initWithCollectionViewLayout(std::make_shared<UICollectionViewFlowLayout>());
    });
}

void ZUNPRXEArmConfigCollectionViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUICollectionViewController::viewDidLoad();
    css_ = ZUNPRXEGCStyleSheet::currentStyleSheet();
    dataSource_.clear();
    setupNavi();
    setupCollectionView();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNPRXEArmConfigCollectionViewController>(),
                                                       &ZUNPRXEArmConfigCollectionViewController::networkStateChanged,
                                                       NetworkReachabilityDidChangeNotification);
}

void ZUNPRXEArmConfigCollectionViewController::setupNavi() {
    ZUN_ASSERT_MAIN_THREAD();
    setTitle(std::string(kTitle));
    const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
        self<ZUNPRXEArmConfigCollectionViewController>();
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle(kDoneTitle, UIBarButtonItemStyleDone, weak,
                                       bindWeak(weak, &ZUNPRXEArmConfigCollectionViewController::finishConfiguration)));
}

void ZUNPRXEArmConfigCollectionViewController::setupCollectionView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto grid = collectionView();
    grid->setBackgroundColor(css_->colorOfBackground());
    grid->registerClass<ZUNPRXEArmConfigHeroCell>(kPRXEArmHeroCellIdentifier);
    grid->registerClass<ZUNPRXEArmConfigSkillCell>(kPRXEArmSkillCellIdentifier);
    grid->registerClass<UICollectionViewCell>(kPRXEArmPlainCellIdentifier);
    grid->registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader, kPRXEArmHeaderIdentifier);
    layoutDelegate_ = std::make_shared<LayoutDelegate>(self<ZUNPRXEArmConfigCollectionViewController>());
    grid->setDelegate(layoutDelegate_);
}

// ---- Layout ----

NSInteger ZUNPRXEArmConfigCollectionViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return static_cast<NSInteger>(css_->MaxRow()) + 1;
}

NSInteger ZUNPRXEArmConfigCollectionViewController::numberOfItemsInSection(UICollectionView&, NSInteger section) {
    return section == css_->MaxRow() ? 1 : static_cast<NSInteger>(css_->MaxColum());
}

UIEdgeInsets ZUNPRXEArmConfigCollectionViewController::insetForSection() const {
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    return UIEdgeInsetsMake(0, margin, 0, margin);
}

CGFloat ZUNPRXEArmConfigCollectionViewController::minimumSpacing() const {
    return css_->lengthOfHorizontalSpacing2();
}

CGSize ZUNPRXEArmConfigCollectionViewController::referenceSizeForHeaderInSection(NSInteger section) const {
    return section == css_->MaxRow() ? CGSizeMake(0, 0) : css_->armConfigCellSize();
}

CGSize ZUNPRXEArmConfigCollectionViewController::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                        NSIndexPath indexPath) const {
    const CGFloat side = css_->armConfigSingleLabelSize().width;
    if (indexPath.section == css_->MaxRow()) {
        const UIEdgeInsets inset = collectionView.contentInset();
        const CGFloat width = std::floor(collectionView.bounds().size.width -
                                         2 * css_->lengthOfGlobalLeftRightMargin() - (inset.left + inset.right));
        return CGSizeMake(width, side);
    }
    if (indexPath.item() == 0) return CGSizeMake(side, side);
    return CGSizeMake(css_->widthOfArmConfigHeroView(), side);
}

std::shared_ptr<UICollectionReusableView> ZUNPRXEArmConfigCollectionViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    auto header = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kPRXEArmHeaderIdentifier, indexPath);
    if (!header || indexPath.section >= css_->MaxRow()) return header;
    auto label = std::dynamic_pointer_cast<ZUNSingleLineLabel>(header->viewWithTag(kHeaderLabelTag));
    if (!label) {
        const CGSize size = css_->armConfigSingleLabelSize();
        const CGRect bounds = header->bounds();
        label = ZUNSingleLineLabel::initWithFrame(
            CGRectMake(css_->lengthOfGlobalLeftRightMargin(),
                       bounds.size.height - css_->lengthOfVerticalSpacing4() - size.height, size.width, size.height));
        label->setTag(kHeaderLabelTag);
        label->setIsVerical(false);
        header->addSubview(label);
    }
    label->setText(prxeArmPositionName(indexPath.section));
    return header;
}

// ---- Cells ----

std::shared_ptr<UICollectionViewCell> ZUNPRXEArmConfigCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    if (indexPath.section == css_->MaxRow()) {
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kPRXEArmPlainCellIdentifier, indexPath);
        if (cell) setupBottomViewWithCell(*cell);
        return cell;
    }
    if (indexPath.item() == 0) {
        auto cell = std::dynamic_pointer_cast<ZUNPRXEArmConfigHeroCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(kPRXEArmHeroCellIdentifier, indexPath));
        if (cell) setupHeroCell(*cell, indexPath.section);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUNPRXEArmConfigSkillCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kPRXEArmSkillCellIdentifier, indexPath));
    if (cell) setupSkillCell(*cell, indexPath);
    return cell;
}

std::shared_ptr<ZUNPRXEArmConfigModel> ZUNPRXEArmConfigCollectionViewController::armConfigAt(long position) const {
    auto it = dataSource_.find(position);
    return it == dataSource_.end() ? nullptr : it->second;
}

void ZUNPRXEArmConfigCollectionViewController::reloadSection(long position) {
    if (isViewLoaded()) collectionView()->reloadSections({position});
}

void ZUNPRXEArmConfigCollectionViewController::setupHeroCell(ZUNPRXEArmConfigHeroCell& cell, long position) {
    ZUN_ASSERT_MAIN_THREAD();
    auto armConfig = armConfigAt(position);
    if (!armConfig) {
        cell.setName("");
        cell.setIconURL(std::nullopt);
        cell.deleteBlock = nullptr;
        cell.setDefault();
        return;
    }
    cell.setName(armConfig->name.value_or(""));
    cell.setIconURL(armConfig->iconURL);
    cell.setIsAllowedDelete(true);
    const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
        self<ZUNPRXEArmConfigCollectionViewController>();
    cell.deleteBlock = [weak, position] {
        auto page = weak.lock();
        if (!page) return;
        page->dataSource_.erase(position);
        page->reloadSection(position);
    };
}

void ZUNPRXEArmConfigCollectionViewController::setupSkillCell(ZUNPRXEArmConfigSkillCell& cell, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto slot = static_cast<unsigned long>(indexPath.item());
    auto armConfig = armConfigAt(indexPath.section);
    auto skill = armConfig ? armConfig->skillForIndex(slot) : nullptr;
    cell.setName(skill && skill->name ? *skill->name : getDefaultSkillNameAtIndex(indexPath));
    cell.setIconURL(skill ? skill->icon : std::nullopt);
    cell.setIsDefaultSkill(slot == 1);
    const bool deletable = skill && slot != 1;
    cell.setIsAllowedDelete(deletable);
    if (deletable) {
        const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
            self<ZUNPRXEArmConfigCollectionViewController>();
        const long position = indexPath.section;
        cell.deleteBlock = [weak, position, slot, skill, indexPath] {
            auto page = weak.lock();
            if (!page) return;
            if (auto config = page->armConfigAt(position)) config->deleteSkill(skill, slot);
            if (page->isViewLoaded()) page->collectionView()->reloadItemsAtIndexPaths({indexPath});
        };
    } else {
        cell.deleteBlock = nullptr;
    }
    cell.setIsShowCrose(armConfig && slot != 1 && !deletable);
    cell.setNameLabelColor(skill || cell.isShowCrose() ? css_->colorOfDarkText() : css_->colorOfLessDarkText());
}

void ZUNPRXEArmConfigCollectionViewController::setupBottomViewWithCell(UICollectionViewCell& cell) {
    ZUN_ASSERT_MAIN_THREAD();
    auto content = cell.contentView();
    if (content->viewWithTag(kBottomContainerTag)) return;
    auto container = std::make_shared<UIView>(content->bounds());
    container->setTag(kBottomContainerTag);
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    content->addSubview(container);
    const CGSize size = css_->bottomButtonSize();
    const CGRect box = container->bounds();
    const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
        self<ZUNPRXEArmConfigCollectionViewController>();
    bottomButton_ = ZUNDirectionButton::creatButtonWithTitle(
        kBonusTitle,
        CGRectMake((box.size.width - size.width) / 2, (box.size.height - size.height) / 2, size.width, size.height),
        container, bindWeak(weak, &ZUNPRXEArmConfigCollectionViewController::touchBottomButton));
    bottomButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                       UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
}

// ---- Picking ----

void ZUNPRXEArmConfigCollectionViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (indexPath.section == css_->MaxRow()) return;
    if (indexPath.item() == 0) {
        selectHeroAtIndex(indexPath);
    } else {
        selectSkillAtIndex(indexPath);
    }
}

void ZUNPRXEArmConfigCollectionViewController::selectHeroAtIndex(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto picker = ZUNPRXEGeneralDBViewController::initWithSelectionEnabled(true);
    picker->setGeneralIdBlackList(generalIdBlackList());
    const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
        self<ZUNPRXEArmConfigCollectionViewController>();
    const long position = indexPath.section;
    picker->generalModelPickedBlock = [weak, position](const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
        auto page = weak.lock();
        if (!page) return;
        page->updateSection(position, general);
        if (auto navigation = page->navigationController()) navigation->popToViewController(page, true);
    };
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ZUNPRXEArmConfigCollectionViewController::selectSkillAtIndex(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto armConfig = armConfigAt(indexPath.section);
    if (!armConfig || (armConfig->hasDefaultSkill && indexPath.item() == 1)) return;
    auto picker = ZUNPRXESkillDBViewController::initWithSelectionEnabled(true);
    const std::weak_ptr<ZUNPRXEArmConfigCollectionViewController> weak =
        self<ZUNPRXEArmConfigCollectionViewController>();
    const std::weak_ptr<ZUNPRXESkillDBViewController> weakPicker = picker;
    const long position = indexPath.section;
    ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion(
        [weak, weakPicker, position](std::optional<ZUNPRXEGeneralModel::Skills> skills) {
            auto picker = weakPicker.lock();
            if (!picker) return;
            auto defaultSkills = skills.value_or(ZUNPRXEGeneralModel::Skills{});
            picker->setSkillModelBlackListPredicateBlock(
                [weak, position, defaultSkills](const std::shared_ptr<ZUNPRXESkillModel>& skill) {
                    auto page = weak.lock();
                    return page && page->mayOfferSkill(skill, position, defaultSkills);
                });
        });
    picker->skillModelPickedBlock = [weak, indexPath](const std::shared_ptr<ZUNPRXESkillModel>& skill) {
        auto page = weak.lock();
        if (!page) return;
        page->updateSkillCellAtIndex(indexPath, skill);
        if (auto navigation = page->navigationController()) navigation->popViewControllerAnimated(true);
    };
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

bool ZUNPRXEArmConfigCollectionViewController::mayOfferSkill(
    const std::shared_ptr<ZUNPRXESkillModel>& skill, long position,
    const std::vector<std::shared_ptr<ZUNPRXESkillModel>>& defaultSkills) const {
    auto armConfig = armConfigAt(position);
    if (!skill || !armConfig) return false;
    return skill->isMatchType(armConfig->type) && isSkill(skill, getExcludeSkillsWithCurrentArmConfig(*armConfig)) &&
           isSkill(skill, defaultSkills) && canBeStudiedAgain(skill);
}

void ZUNPRXEArmConfigCollectionViewController::updateSection(long position,
                                                             const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!general) return;
    dataSource_[position] = ZUNPRXEArmConfigModel::initWithModel(*general);
    reloadSection(position);
}

void ZUNPRXEArmConfigCollectionViewController::updateSkillCellAtIndex(NSIndexPath indexPath,
                                                                      const std::shared_ptr<ZUNPRXESkillModel>& skill) {
    ZUN_ASSERT_MAIN_THREAD();
    auto armConfig = armConfigAt(indexPath.section);
    if (!skill || !armConfig) return;
    armConfig->addSkill(skill, static_cast<unsigned long>(indexPath.item()));
    if (isViewLoaded()) collectionView()->reloadItemsAtIndexPaths({indexPath});
}

// ---- Rules ----

std::vector<std::int64_t> ZUNPRXEArmConfigCollectionViewController::generalIdBlackList() const {
    std::vector<std::int64_t> ids;
    for (const auto& [position, armConfig] : dataSource_) ids.push_back(armConfig->identify);
    return ids;
}

std::vector<std::string> ZUNPRXEArmConfigCollectionViewController::getIds() const {
    std::vector<std::string> ids;
    for (const auto& [position, armConfig] : dataSource_) ids.push_back(std::to_string(armConfig->identify));
    return ids;
}

std::vector<std::shared_ptr<ZUNPRXESkillModel>>
ZUNPRXEArmConfigCollectionViewController::getExcludeSkillsWithCurrentArmConfig(
    const ZUNPRXEArmConfigModel& armConfig) const {
    std::vector<std::shared_ptr<ZUNPRXESkillModel>> excluded;
    const auto columns = static_cast<unsigned long>(css_->MaxColum());
    for (unsigned long slot = 1; slot <= columns; ++slot) {
        if (auto skill = armConfig.skillForIndex(slot)) excluded.push_back(skill);
    }
    for (const auto& [position, other] : dataSource_) {
        if (other.get() == &armConfig || !other->hasDefaultSkill) continue;
        if (auto innate = other->skillForIndex(1)) excluded.push_back(innate);
    }
    return excluded;
}

bool ZUNPRXEArmConfigCollectionViewController::isSkill(
    const std::shared_ptr<ZUNPRXESkillModel>& skill,
    const std::optional<std::vector<std::shared_ptr<ZUNPRXESkillModel>>>& skills) {
    if (!skills || !skill) return true;
    for (const auto& other : *skills) {
        if (other && other->identifier == skill->identifier) return false;
    }
    return true;
}

bool ZUNPRXEArmConfigCollectionViewController::canBeStudiedAgain(
    const std::shared_ptr<ZUNPRXESkillModel>& skill) const {
    if (!skill) return false;
    unsigned long holders = 0;
    for (const auto& [position, armConfig] : dataSource_) {
        if (armConfig->hasSkill(skill)) ++holders;
    }
    return holders < skill->skillCount;
}

std::string ZUNPRXEArmConfigCollectionViewController::getDefaultSkillNameAtIndex(NSIndexPath indexPath) {
    static const char* const numerals[] = {"一", "二", "三"};
    const NSInteger item = indexPath.item();
    return std::string("战法") + (item >= 1 && item <= 3 ? numerals[item - 1] : "X");
}

std::shared_ptr<ZUNPRXEHeroFormModel> ZUNPRXEArmConfigCollectionViewController::heroFromModelFromDatasource() const {
    auto record = std::make_shared<ZUNPRXEHeroFormModel>();
    const long columns = static_cast<long>(css_ ? css_->MaxColum() : ZUNPRXEHeroFormModel::kColumnCount);
    Json lineup = Json::array();
    for (const auto& [position, armConfig] : dataSource_) {
        lineup.push_back(Json{{"id", std::to_string(armConfig->identify)}, {"pos", position * columns + 1}});
        for (long slot = 0; slot < columns; ++slot) {
            auto skill = armConfig->skillForIndex(static_cast<unsigned long>(slot));
            if (!skill) continue;
            lineup.push_back(Json{{"id", std::to_string(skill->identifier)}, {"pos", position * columns + slot + 1}});
        }
    }
    record->setLineup(lineup);
    return record;
}

// ---- Actions ----

void ZUNPRXEArmConfigCollectionViewController::finishConfiguration() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!armConfigAt(0)) {
        showInfoWithStatus(kNoCampGeneral);
        return;
    }
    auto form = std::make_shared<ZUNPRXEUploadHeroFormViewController>();
    form->setHeroFormModel(heroFromModelFromDatasource());
    if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void ZUNPRXEArmConfigCollectionViewController::touchBottomButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto detail = ZUNPRXEPropertyDetailViewController::initWithModel(nullptr);
    zun_presentViewControllerWithBlurTransition(*this, detail, true, nullptr);
    const std::weak_ptr<ZUNPRXEPropertyDetailViewController> weakDetail = detail;
    ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(
        getIds(), [weakDetail](std::shared_ptr<ZUNDetailOfAttributeModel> model) {
            if (auto page = weakDetail.lock()) page->setModel(std::move(model));
        });
}

void ZUNPRXEArmConfigCollectionViewController::networkStateChanged(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo();
    auto it = info.is_object() ? info.find(NetworkReachabilityNotificationStatusItem) : info.end();
    if (it == info.end() || !it->is_number_integer()) return;
    const auto status = it->get<long>();
    if (status == 1 || status == 2) updateIcons();
}

void ZUNPRXEArmConfigCollectionViewController::updateIcons() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    auto grid = collectionView();
    std::vector<NSIndexPath> stale;
    auto consider = [&](NSIndexPath indexPath) {
        auto cell = std::dynamic_pointer_cast<ZUNArmConfigCell>(grid->cellForItemAtIndexPath(indexPath));
        if (cell && cell->isUseringDefaultImage()) stale.push_back(indexPath);
    };
    const long columns = static_cast<long>(css_->MaxColum());
    for (const auto& [position, armConfig] : dataSource_) {
        consider(NSIndexPath::indexPathForItem(0, position));
        for (long slot = 1; slot <= columns; ++slot) {
            if (armConfig->skillForIndex(static_cast<unsigned long>(slot)))
                consider(NSIndexPath::indexPathForItem(slot, position));
        }
    }
    if (!stale.empty()) grid->reloadItemsAtIndexPaths(stale);
}
