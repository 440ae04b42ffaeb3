#include "Sections/DisplayWall/PastActivities/ZUNPastActivitiesTableViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformStoryboardRegistry.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/DisplayWall/PastActivities/ZUNPastActivityTableViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNPastActivityCollectionViewCell.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::string pastActivitiesIdentifierText(const Json& identifier) {
    if (identifier.is_string()) return identifier.get<std::string>();
    if (identifier.is_number()) return identifier.dump();
    return {};
}

}  // namespace

ZUNPastActivitiesTableViewController::ZUNPastActivitiesTableViewController()
    : ZUNUITableViewController(UITableViewStylePlain) {}
ZUNPastActivitiesTableViewController::~ZUNPastActivitiesTableViewController() = default;

void ZUNPastActivitiesTableViewController::registerScene() {
    PlatformStoryboardRegistry::registerScene(
        kStoryboardName, kSceneIdentifier,
        []() -> std::shared_ptr<UIViewController> { return std::make_shared<ZUNPastActivitiesTableViewController>(); });
}

std::function<std::shared_ptr<UIViewController>(const std::string&)>&
ZUNPastActivitiesTableViewController::makeActivityPage() {
    static std::function<std::shared_ptr<UIViewController>(const std::string&)> make;
    return make;
}

void ZUNPastActivitiesTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    tableView()->registerClass(
        [](const std::string& identifier) {
            return std::make_shared<ZUNPastActivityTableViewCell>(UITableViewCellStyleDefault, identifier);
        },
        ZUNPastActivityTableViewCell::kReuseIdentifier);
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(),
        std::static_pointer_cast<ZUNLoadingViewDelegate>(self<ZUNPastActivitiesTableViewController>()));
    loadingView_->setTapGestureEnabled(true);
    setupData();
    setupView();
    setNeedsStatusBarAppearanceUpdate();
}

UIStatusBarStyle ZUNPastActivitiesTableViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}

void ZUNPastActivitiesTableViewController::setupData() {
    setTitle(std::string("其他活动"));
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    cellWH_ = calculateHeightOfCollectionView();
    std::weak_ptr<ZUNPastActivitiesTableViewController> weak = self<ZUNPastActivitiesTableViewController>();
    loadingView_->showAnimated(bindWeak(weak, &ZUNPastActivitiesTableViewController::getDataFromNetwork));
}

void ZUNPastActivitiesTableViewController::setupView() {
    view()->setBackgroundColor(css_->colorOfBackground());
    tableView()->setSeparatorStyle(0);  // no separators
}

std::int64_t ZUNPastActivitiesTableViewController::calculateHeightOfCollectionView() const {
    const auto css = css_ ? css_ : ZUNDisplayWallStyleSheet::currentStyleSheet();
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const auto a =
        static_cast<std::int64_t>(width - 2 * css->pastActivityCellMargin() - 2 * css->pastActivityCollectionMargin());
    const double b = (static_cast<double>(a) - 2 * css->pastActivityCollectionSpace()) / 3 + 1;
    return static_cast<std::int64_t>(b);
}

void ZUNPastActivitiesTableViewController::getDataFromNetwork() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameId || gameId->empty()) {
        // The list is per game: without one there is nothing to ask for.
        showAnswer(Json());
        return;
    }
    std::weak_ptr<ZUNPastActivitiesTableViewController> weak = self<ZUNPastActivitiesTableViewController>();
    ZUNHTTPInterfaceManager::manager()->displayWallPastActivitiesWithParameters(
        Json{{"game_id", *gameId}},
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& success) {
            if (auto list = weak.lock()) list->showAnswer(success ? success->objectForKey("wall_list") : Json());
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto list = weak.lock()) list->loadingView_->failed();
        });
}

void ZUNPastActivitiesTableViewController::showAnswer(const Json& wallList) {
    pastActivityArray_ = ZUNPastActivityModel::modelsFromJSONArray(wallList).value_or(
        std::vector<std::shared_ptr<ZUNPastActivityModel>>{});
    if (fromActivityIdentifier) {
        for (auto it = pastActivityArray_.begin(); it != pastActivityArray_.end(); ++it) {
            if (*it && pastActivitiesIdentifierText((*it)->identifier) == *fromActivityIdentifier) {
                pastActivityArray_.erase(it);
                break;
            }
        }
    }
    if (!pastActivityArray_.empty()) {
        loadingView_->hide();
        tableView()->setScrollEnabled(true);
        tableView()->reloadData();
    } else {
        loadingView_->empty();
        tableView()->setScrollEnabled(false);
    }
}

void ZUNPastActivitiesTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    getDataFromNetwork();
}

NSInteger ZUNPastActivitiesTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(pastActivityArray_.size());
}

std::shared_ptr<UITableViewCell> ZUNPastActivitiesTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                             NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPastActivityTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNPastActivityTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setSelfView(row < pastActivityArray_.size() ? pastActivityArray_[row] : nullptr);
    cell->setCollectionViewHeight(static_cast<double>(cellWH_));
    auto self = this->self<ZUNPastActivitiesTableViewController>();
    cell->setCollectionViewDataSourceDelegate(std::static_pointer_cast<UICollectionViewDataSource>(self),
                                              std::static_pointer_cast<UICollectionViewDelegate>(self),
                                              static_cast<long>(indexPath.row));
    return cell;
}

CGFloat ZUNPastActivitiesTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return css_->otherPartHeight() + static_cast<CGFloat>(cellWH_);
}

void ZUNPastActivitiesTableViewController::didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPastActivityTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->bgView()->setHidden(false);
}

void ZUNPastActivitiesTableViewController::didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPastActivityTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->bgView()->setHidden(true);
}

void ZUNPastActivitiesTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= pastActivityArray_.size() || !pastActivityArray_[row]) return;
    const std::string activityId = pastActivitiesIdentifierText(pastActivityArray_[row]->identifier);
    const auto& make = makeActivityPage();
    auto page = make ? make(activityId) : nullptr;
    if (!page) {
        ZUNAppEventLog::shared().notAvailable("event", "ZUNPastActivitiesTableViewController open activity",
                                              "activity page");
        ZUNProgressHUD::showErrorWithStatus(std::string(kActivityPageNotAvailable));
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

NSInteger ZUNPastActivitiesTableViewController::numberOfItemsInSection(UICollectionView& collectionView, NSInteger) {
    const auto row = collectionView.tag();
    if (row < 0 || static_cast<std::size_t>(row) >= pastActivityArray_.size() || !pastActivityArray_[row]) return 0;
    return static_cast<NSInteger>(pastActivityArray_[row]->hotImages.size());
}

std::shared_ptr<UICollectionViewCell> ZUNPastActivitiesTableViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPastActivityCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNPastActivityCollectionViewCell::kReuseIdentifier,
                                                              indexPath));
    if (!cell) return nullptr;
    const auto row = collectionView.tag();
    const auto item = static_cast<std::size_t>(indexPath.item());
    std::shared_ptr<ZUNPastImageModel> image;
    if (row >= 0 && static_cast<std::size_t>(row) < pastActivityArray_.size() && pastActivityArray_[row] &&
        item < pastActivityArray_[row]->hotImages.size()) {
        image = pastActivityArray_[row]->hotImages[item];
    }
    cell->setSelfView(image);
    return cell;
}

std::optional<CGSize> ZUNPastActivitiesTableViewController::sizeForItemAtIndexPath(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSIndexPath) {
    return CGSize{static_cast<CGFloat>(cellWH_), static_cast<CGFloat>(cellWH_)};
}

std::optional<CGFloat> ZUNPastActivitiesTableViewController::minimumLineSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger) {
    return css_->pastActivityCollectionSpace();
}
