#include "Sections/Recruitment/ViewController/CollectionsVC.h"

#include <algorithm>
#include <tuple>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kCollectionCell = "CollectionCell";

}  // namespace

void CollectionsVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("我的收藏");
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    view()->addSubview(noDataTips_);
    ints_ = PersonalInts::share();
    const auto self = NSObject::self<CollectionsVC>();
    std::tie(tableView_, refreshControl_) = addRefreshingTable(self);
}

void CollectionsVC::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewWillAppear(animated);
    ZUNProgressHUD::show();
    const std::weak_ptr<CollectionsVC> weak = NSObject::self<CollectionsVC>();
    ints_->getCollectionWithPageSize(kAppearPageSize, 1,
                                     [weak](const PersonalInts::Records<PositionObj>& positions,
                                            const std::shared_ptr<PageObj>&, const PersonalInts::Message&) {
                                         ZUNProgressHUD::dismiss();
                                         const auto screen = weak.lock();
                                         if (!screen) return;
                                         screen->positions_ =
                                             positions.value_or(std::vector<std::shared_ptr<PositionObj>>());
                                         screen->tableView_->reloadData();
                                     });
}

void CollectionsVC::onRefreshControlValueChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<CollectionsVC> weak = NSObject::self<CollectionsVC>();
    ints_->getCollectionWithPageSize(kRefreshPageSize, 1,
                                     [weak](const PersonalInts::Records<PositionObj>& positions,
                                            const std::shared_ptr<PageObj>&, const PersonalInts::Message&) {
                                         const auto screen = weak.lock();
                                         if (!screen) return;
                                         screen->refreshControl_->endRefreshing();
                                         screen->positions_.clear();
                                         if (positions) screen->positions_ = *positions;
                                         screen->tableView_->reloadData();
                                     });
}

void CollectionsVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (tableView_) tableView_->setFrame(view()->bounds());
    if (noDataTips_) noDataTips_->setFrame(CGRectMake((size.width - 280) / 2, (size.height - 300) / 2, 280, 300));
}

NSInteger CollectionsVC::numberOfRowsInSection(UITableView&, NSInteger) {
    if (noDataTips_) noDataTips_->setHidden(!positions_.empty());
    return static_cast<NSInteger>(positions_.size());
}

CGFloat CollectionsVC::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    const bool delivered = row < positions_.size() && positions_[row] && positions_[row]->delivered;
    return delivered ? PositionListCell2::kDeliveredHeight : PositionListCell2::kHeight;
}

std::shared_ptr<UITableViewCell> CollectionsVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<PositionListCell2>(tableView.dequeueReusableCellWithIdentifier(kCollectionCell));
    if (!cell) {
        cell = std::make_shared<PositionListCell2>(UITableViewCellStyleDefault, kCollectionCell);
        cell->slideIndicator->setHidden(false);
    }
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= positions_.size() || !positions_[row]) return cell;
    cell->showPosition(*positions_[row]);
    return cell;
}

void CollectionsVC::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<size_t>(indexPath.row);
    if (style != UITableViewCellEditingStyleDelete || row >= positions_.size() || !positions_[row]) return;
    const std::string code = positions_[row]->code;
    ZUNProgressHUD::show();
    const std::weak_ptr<CollectionsVC> weak = NSObject::self<CollectionsVC>();
    ints_->uncollectPositionWithCode(code, [weak, code](bool success, const PersonalInts::Message&) {
        ZUNProgressHUD::dismiss();
        const auto screen = weak.lock();
        if (!screen || !success) return;
        // The list may have been reloaded since the swipe: find the position by its code.
        auto& rows = screen->positions_;
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&code](const auto& position) { return position && position->code == code; });
        if (found == rows.end()) return;
        const auto at = static_cast<NSInteger>(found - rows.begin());
        rows.erase(found);
        screen->tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(at, 0)},
                                                   UITableViewRowAnimationAutomatic);
    });
}

void CollectionsVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= positions_.size()) return;
    auto details = RecruitmentScreenLinks::positionDetails(positions_[row], std::nullopt);
    if (auto navigation = navigationController()) navigation->pushViewController(details, true);
}
