#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupDetailViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupCellParts.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupSystemTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"

ZUNKDLWLineupDetailViewController::ZUNKDLWLineupDetailViewController() = default;
ZUNKDLWLineupDetailViewController::~ZUNKDLWLineupDetailViewController() = default;

void ZUNKDLWLineupDetailViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNKDLWLineupDetailViewController",
                                      [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                          auto page = std::make_shared<ZUNKDLWLineupDetailViewController>();
                                          page->applyEntryParams(arguments);
                                          return page;
                                      });
}

void ZUNKDLWLineupDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupDetailViewController::viewDidLoad();
    setTitle(kTitle);
}

void ZUNKDLWLineupDetailViewController::queryData() {
    ZUN_ASSERT_MAIN_THREAD();
    queryDataParsedBy([](const Json& json) { return ZUNKDLWLineupModel::modelFromJSON(json); }, kDeletedTitle);
}

void ZUNKDLWLineupDetailViewController::setModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLineupDetailViewController::setModel(model);
    if (model && isViewLoaded()) buildHeader();
}

void ZUNKDLWLineupDetailViewController::buildHeader() {
    const auto& record = model();
    const auto& sheet = css();
    auto table = commentVC() ? commentVC()->commentTableView() : nullptr;
    const CGFloat width = table ? table->frame().size.width : view()->frame().size.width;
    const CGFloat fullHeight = record->cellFrame ? record->cellFrame->fullCellHeight : 0;
    const CGRect cellFrame = CGRectMake(0, 0, width, fullHeight + sheet->detailCellAppend());
    std::weak_ptr<ZUNKDLWLineupDetailViewController> weak = self<ZUNKDLWLineupDetailViewController>();

    std::shared_ptr<UIView> preview;
    if (record->type == ZUNLineupTypeSystem) {
        auto cell = ZUNKDLWLineupSystemTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        cell->setFrame(cellFrame);
        cell->setNeedOperationView(false);
        cell->setSelfView(record, false);
        cell->labelView()->setExpanded(true);
        cell->setBackgroundColor(UIColor::clearColor());
        cell->mainView()->setBackgroundColor(UIColor::clearColor());
        zunSetupLineupFormationTouches(cell->heroFormView(), self<UIViewController>());
        headerCell_ = cell;
    } else {
        auto cell = ZUNKDLWLineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        cell->setFrame(cellFrame);
        cell->setNeedOperationView(false);
        cell->setSelfView(record, false);
        cell->labelView()->setExpanded(true);
        cell->setBackgroundColor(UIColor::clearColor());
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        cell->masterView()->setBackgroundColor(UIColor::clearColor());
        // The line-up cannot be deleted here.
        cell->opButton()->setHidden(true);
        zunSetupLineupFormationTouches(cell->heroFormView(), self<UIViewController>());
        cell->setTouchHeader([weak] {
            auto page = weak.lock();
            if (!page || !page->model() || !page->model()->player || !page->model()->player->userId) return;
            gotoUserHomePageWithUid(page, *page->model()->player->userId);
        });
        cell->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak] {
            auto page = weak.lock();
            if (page && page->model()) gotoPersonAuthenticationWithUserInfo(page, page->model()->player);
        });
        preview = cell->heroFormView();
        headerCell_ = cell;
    }
    headerView_ = std::make_shared<UIView>(
        CGRectMake(0, 0, width, headerCell_->frame().size.height + sheet->headerHeightAppend()));
    headerView_->setBackgroundColor(sheet->colorOfListOrCardBackground());
    headerView_->addSubview(headerCell_);
    addLikeButtonToView(headerView_, preview);
    if (commentVC()) commentVC()->setContentTableViewHeader(headerView_);
}

void ZUNKDLWLineupDetailViewController::refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto list = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersViewController>(controller)) {
        if (list->tableView()) list->tableView()->reloadData();
    }
}
