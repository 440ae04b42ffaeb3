#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewCell.h"
#include "Support/Model/JSONAdapter.h"

ZUNRoleListTableViewController::ZUNRoleListTableViewController(PassKey<ZUNRoleListTableViewController>,
                                                               std::string gameCode)
    : ZUNUITableViewController(UITableViewStylePlain), gameCode_(std::move(gameCode)) {}

std::shared_ptr<ZUNRoleListTableViewController> ZUNRoleListTableViewController::initWithGameCode(
    const std::string& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNRoleListTableViewController>(PassKey<ZUNRoleListTableViewController>(), gameCode);
    ZUNScreenRegistry::markScreen(page, "ZUNRoleListTableViewController");
    return page;
}

void ZUNRoleListTableViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(
        "ZUNRoleListTableViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            std::string code;
            if (arguments.is_object() && arguments.contains("game_code") && arguments["game_code"].is_string())
                code = arguments["game_code"].get<std::string>();
            return initWithGameCode(code);
        });
}

void ZUNRoleListTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    auto table = tableView();
    table->setTableFooterView(std::make_shared<UIView>());
    table->registerClass<ZUNRoleListTableViewCell>(kCellIdentifier);
    setEdgesForExtendedLayout(UIRectEdgeNone);
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNRoleListTableViewController>()));
    loadData();
}

void ZUNRoleListTableViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingView_) loadingView_->showAnimated(nullptr);
    std::weak_ptr<ZUNRoleListTableViewController> weak = self<ZUNRoleListTableViewController>();
    ZUNHTTPInterfaceManager::manager()->gameRolesWithGameCode(
        gameCode_,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            const Json roles = response ? response->objectForKey("roles") : Json();
            if (zun_isValidArrayAsRemoteData(roles)) {
                if (auto models = JSONAdapter::modelsOfClass<ZUNSpecialAreaRoleModel>(roles)) {
                    page->dataSource_ = std::move(*models);
                }
            }
            page->tableView()->reloadData();
            if (page->loadingView_) page->loadingView_->hide();
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto page = weak.lock();
            if (page && page->loadingView_) page->loadingView_->failed();
        });
}

void ZUNRoleListTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadData();
}

NSInteger ZUNRoleListTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(dataSource_.size());
}

CGFloat ZUNRoleListTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell();
}

std::shared_ptr<UITableViewCell> ZUNRoleListTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNRoleListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return cell;
    const auto& role = dataSource_[static_cast<std::size_t>(indexPath.row)];
    if (!role) return cell;
    cell->roleNameLabel()->setText(role->name);
    cell->levelLabel()->setText(role->levelString);
    cell->serverLabel()->setText(role->server);
    // The screen is made only to learn whether the row opens one.
    cell->setHasDetail(ZUNEntryHandler::handler()->getViewControllerWithEntry(role->entry) != nullptr);
    const auto url = role->icon ? NSURL::URLWithString(*role->icon) : std::nullopt;
    zun_setImageWithDarkDefaultPlaceholderWithURL(cell->iconImageView(), url, ZUNDefaultPlaceholderSizeMedium);
    return cell;
}

void ZUNRoleListTableViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    const auto& role = dataSource_[static_cast<std::size_t>(indexPath.row)];
    if (!role) return;
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(role->entry);
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}
