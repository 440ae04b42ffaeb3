#include "Sections/GameTools/PRXE/Lineups/ZUNPRXEListSearchDisplayController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNSearchDisplayActivation.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

// The system's own text over a results table without rows.
bool prxeIsSystemNoResultText(const std::optional<std::string>& text) {
    return text && (*text == "No Results" || *text == "无结果");
}

}  // namespace

ZUNPRXEListSearchDisplayController::ZUNPRXEListSearchDisplayController(
    PassKey, std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNGeneralCollocationViewController>& owner)
    : UISearchDisplayController(std::move(searchBar), owner), owner_(owner) {}

ZUNPRXEListSearchDisplayController::~ZUNPRXEListSearchDisplayController() {
    // The table and the delegate slots hold this weakly; a table that
    // outlives this must not ask a dead source.
    if (auto table = searchResultsTableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (loadingView_) loadingView_->setDelegate({});
    setDelegate(nullptr);
}

std::shared_ptr<ZUNPRXEListSearchDisplayController> ZUNPRXEListSearchDisplayController::initWithSearchBar(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNGeneralCollocationViewController>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    auto search = std::make_shared<ZUNPRXEListSearchDisplayController>(PassKey{}, std::move(searchBar), owner);
    search->setupResultsTable();
    return search;
}

void ZUNPRXEListSearchDisplayController::setupResultsTable() {
    auto self = this->self<ZUNPRXEListSearchDisplayController>();
    setSearchResultsDataSource(self);
    setSearchResultsDelegate(self);
    setDelegate(self);

    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    auto table = searchResultsTableView();
    table->setBackgroundColor(css->colorOfBackground());
    table->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    table->setSeparatorStyle(0);  // none
    table->registerClass(
        [](const std::string& identifier) {
            return ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault, identifier);
        },
        ZUNPRXELineupRaidersTableViewCell::kReuseIdentifier);
    table->registerClass(
        [](const std::string& identifier) {
            return ZUNPRXELineupRecommandTableViewCell::initWithStyle(UITableViewCellStyleDefault, identifier);
        },
        ZUNPRXELineupRecommandTableViewCell::kReuseIdentifier);

    std::weak_ptr<ZUNPRXEListSearchDisplayController> weak = self;
    zun_addInfiniteScrollingHandler(*table, bindWeak(weak, &ZUNPRXEListSearchDisplayController::loadMoreData));
    setZun_infiniteScrollingEnabled(*table, false);
    setZun_estimatedScreenHeightMutiplierPerBatch(*table, 6.0);

    ZUNPRXEFollowKeyboardWithList(*this, table, kKeyboardFollowingKey);
}

void ZUNPRXEListSearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    // The end of a search lets the home drop this controller.
    auto keep = self<ZUNPRXEListSearchDisplayController>();
    ZUNSetSearchDisplayActive(*this, visible, animated, supplementaryBackgroundView_,
                              ZUNPRXEGCStyleSheet::currentStyleSheet()->colorOfBackground(),
                              UIApplication::sharedApplication()->statusBarFrame().size.height);
}

// MARK: Searching

Json ZUNPRXEListSearchDisplayController::idsForKeyword(const std::string& keyword) {
    ZUN_ASSERT_MAIN_THREAD();
    if (keyword.empty()) return nullptr;
    Json ids = Json::array();
    if (auto file = ZUNPRXEGeneralDBModel::currentModel(); file && file->heroes) {
        for (const auto& general : *file->heroes) {
            if (general && general->name && general->name->find(keyword) != std::string::npos)
                ids.push_back(general->identifier);
        }
    }
    if (ids.empty()) return nullptr;
    return ids;
}

bool ZUNPRXEListSearchDisplayController::hasQuery() const {
    return ids_.is_array() && !ids_.empty() && !keyword_.empty();
}

std::shared_ptr<ZUNLoadingView> ZUNPRXEListSearchDisplayController::placeholder() {
    if (!loadingView_) {
        // Typing makes it; a search started without typing makes it here.
        auto table = searchResultsTableView();
        loadingView_ = ZUNLoadingView::initWithFrame(
            CGRectMake(0, 0, table->bounds().size.width, table->bounds().size.height), table,
            std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNPRXEListSearchDisplayController>()));
    }
    return loadingView_;
}

void ZUNPRXEListSearchDisplayController::searchOrShowNoGeneral() {
    auto loading = placeholder();
    if (!hasQuery()) {
        loading->emptyWithTitle(std::string(kNoGeneralTitle), std::nullopt);
        return;
    }
    std::weak_ptr<ZUNPRXEListSearchDisplayController> weak = self<ZUNPRXEListSearchDisplayController>();
    loading->showAnimated(true, bindWeak(weak, &ZUNPRXEListSearchDisplayController::loadData));
}

void ZUNPRXEListSearchDisplayController::searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    ZUN_ASSERT_MAIN_THREAD();
    searchResultModels_.clear();
    auto table = searchResultsTableView();
    table->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    table->reloadData();
    setZun_infiniteScrollingEnabled(*table, false);

    const auto bar = searchBar ? searchBar : this->searchBar();
    keyword_ = bar ? bar->text() : std::string();
    ids_ = idsForKeyword(keyword_);
    if (bar) bar->resignFirstResponder();
    searchOrShowNoGeneral();
}

void ZUNPRXEListSearchDisplayController::loadingViewDidTap(ZUNLoadingView& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (&view != loadingView_.get()) return;
    searchOrShowNoGeneral();
}

void ZUNPRXEListSearchDisplayController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    startIndex_ = 0;
    setZun_infiniteScrollingEnabled(*searchResultsTableView(), false);
    request(0, true);
}

void ZUNPRXEListSearchDisplayController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hasQuery()) return;
    request(startIndex_, false);
}

void ZUNPRXEListSearchDisplayController::request(std::int64_t start, bool firstPage) {
    std::weak_ptr<ZUNPRXEListSearchDisplayController> weak = self<ZUNPRXEListSearchDisplayController>();
    ZUNHTTPInterfaceManager::manager()->PRXESearchLineupWithIds(
        ids_, keyword_, start, kSpan,
        [weak, firstPage](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto search = weak.lock();
            if (!search) return;
            const Json answer = response ? response->responseObject() : Json();
            auto& table = *search->searchResultsTableView();
            if (firstPage) {
                if (search->setResultModels(answer)) {
                    search->placeholder()->hide();
                    setZun_infiniteScrollingEnabled(table, true);
                    table.reloadData();
                } else {
                    search->placeholder()->emptyWithTitle(std::string(kNoResultTitle), std::nullopt);
                }
                return;
            }
            if (search->updateResultModels(answer)) {
                table.reloadData();
                zun_infiniteScrollingSetNormal(table);
            } else {
                zun_infiniteScrollingReachEnd(table);
            }
        },
        [weak, firstPage](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto search = weak.lock();
            if (!search) return;
            if (!firstPage) {
                zun_infiniteScrollingFailWithText(*search->searchResultsTableView(), std::nullopt);
                return;
            }
            const auto message = failure ? failure->message() : std::nullopt;
            if (message && !message->empty()) {
                search->placeholder()->failedWithTitle(*message);
            } else {
                search->placeholder()->failed();
            }
        });
}

bool ZUNPRXEListSearchDisplayController::setResultModels(const Json& response) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json lineups = response.is_object() ? response.value("lineups", Json()) : Json();
    searchResultModels_ = ZUNPRXELineupModel::modelsFromJSONArray(lineups);
    startIndex_ = static_cast<std::int64_t>(searchResultModels_.size());
    updateData();
    return !searchResultModels_.empty();
}

bool ZUNPRXEListSearchDisplayController::updateResultModels(const Json& response) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json lineups = response.is_object() ? response.value("lineups", Json()) : Json();
    auto more = ZUNPRXELineupModel::modelsFromJSONArray(lineups);
    startIndex_ += static_cast<std::int64_t>(more.size());
    searchResultModels_.insert(searchResultModels_.end(), more.begin(), more.end());
    updateData();
    return !more.empty();
}

void ZUNPRXEListSearchDisplayController::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    calculateFrameOfTextViewAndCell();
}

void ZUNPRXEListSearchDisplayController::calculateFrameOfTextViewAndCell() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat width = searchResultsTableView()->frame().size.width;
    for (auto& record : searchResultModels_) {
        record->type = record->isRecommand() ? ZUNLineupTypeSystem : ZUNLineupTypePlayer;
        // Rows laid out before (and maybe expanded) keep their layout.
        if (!record->cellFrame) record->calculateFrameWithWidth(width);
    }
}

void ZUNPRXEListSearchDisplayController::expandDisplayCell(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= searchResultModels_.size()) return;
    if (auto& frame = searchResultModels_[row]->cellFrame) frame->displayMode = 1;
    searchResultsTableView()->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
}

void ZUNPRXEListSearchDisplayController::showUserHomePageWithUid(const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto home = owner()) gotoUserHomePageWithUid(home, uid);
}

void ZUNPRXEListSearchDisplayController::showPersonAuthenticationWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto home = owner()) gotoPersonAuthenticationWithUserInfo(home, userInfo);
}

// MARK: Search delegate

void ZUNPRXEListSearchDisplayController::searchDisplayControllerWillBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto home = owner()) home->willBeginSearch();
}

void ZUNPRXEListSearchDisplayController::searchDisplayControllerWillEndSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto home = owner()) home->willEndSearch();
}

bool ZUNPRXEListSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchString(
    const std::shared_ptr<UISearchDisplayController>&, const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = searchResultsTableView();
    if (loadingView_) {
        loadingView_->setDelegate({});
        loadingView_->removeFromSuperview();
        loadingView_.reset();
    }
    placeholder();
    if (!searchString.empty()) {
        for (const auto& subview : table->subviews()) {
            auto label = std::dynamic_pointer_cast<UILabel>(subview);
            if (label && prxeIsSystemNoResultText(label->text())) {
                label->setText(std::nullopt);
                break;
            }
        }
    }
    return false;
}

void ZUNPRXEListSearchDisplayController::searchDisplayControllerWillShowSearchResultsTableView(
    const std::shared_ptr<UISearchDisplayController>&, const std::shared_ptr<UITableView>& tableView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!tableView || tableView != searchResultsTableView()) return;
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    tableView->setBackgroundColor(searchResultModels_.empty() ? css->colorOfHighlightedMaskOnDarkBackground()
                                                              : css->colorOfBackground());
}

// MARK: Results table

NSInteger ZUNPRXEListSearchDisplayController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(searchResultModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNPRXEListSearchDisplayController::cellForRowAtIndexPath(UITableView& table,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= searchResultModels_.size()) return nullptr;
    const auto& record = searchResultModels_[row];
    std::weak_ptr<ZUNPRXEListSearchDisplayController> weak = self<ZUNPRXEListSearchDisplayController>();
    std::weak_ptr<ZUNPRXELineupModel> weakRecord = record;

    std::shared_ptr<ZUNPRXELineupTableViewCell> cell;
    if (record->isRecommand()) {
        auto recommended = std::dynamic_pointer_cast<ZUNPRXELineupRecommandTableViewCell>(
            table.dequeueReusableCellWithIdentifier(ZUNPRXELineupRecommandTableViewCell::kReuseIdentifier, indexPath));
        if (!recommended) return nullptr;
        recommended->setPerformanceWithBackgroundColor(
            ZUNPRXEGCStyleSheet::currentStyleSheet()->colorOfListOrCardBackground());
        cell = recommended;
    } else {
        auto player = std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(
            table.dequeueReusableCellWithIdentifier(ZUNPRXELineupRaidersTableViewCell::kReuseIdentifier, indexPath));
        if (!player) return nullptr;
        player->setTouchHeader([weak, weakRecord] {
            auto search = weak.lock();
            auto lineup = weakRecord.lock();
            if (search && lineup && lineup->player && lineup->player->userId)
                search->showUserHomePageWithUid(*lineup->player->userId);
        });
        player->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak, weakRecord] {
            auto search = weak.lock();
            auto lineup = weakRecord.lock();
            if (search && lineup) search->showPersonAuthenticationWithUserInfo(lineup->player);
        });
        cell = player;
    }

    cell->setNeedOperationView(true);
    cell->setSelfView(record, true);
    cell->operationView()->setModel(record);
    cell->operationView()->setBelongToVC(owner());
    cell->setCellExpandBlock([weak](const std::shared_ptr<ZUNPRXELineupTableViewCell>& expanded) {
        auto search = weak.lock();
        if (!search || !expanded) return;
        if (auto path = search->searchResultsTableView()->indexPathForCell(*expanded)) search->expandDisplayCell(*path);
    });
    cell->heroFormView()->setUserInteractionEnabled(true);
    cell->heroFormView()->setTouchHeroBlock([weak, weakRecord](std::int64_t position) {
        auto search = weak.lock();
        auto lineup = weakRecord.lock();
        if (!search || !lineup || position < 0) return;
        // The keyboard goes before the general's or tactic's page comes.
        if (const auto& bar = search->searchBar()) bar->resignFirstResponder();
        if (auto home = search->owner())
            home->showDetail(lineup->heroFormModel ? lineup->heroFormModel->lineup() : Json(),
                             static_cast<long>(position));
    });
    if (auto player = std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(cell)) {
        player->userHeaderControl()->publishDateLabel()->setHidden(false);
        player->resendAndCancelView()->setHidden(true);
        player->thisMaskView()->setHidden(true);
    }
    return cell;
}

CGFloat ZUNPRXEListSearchDisplayController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= searchResultModels_.size()) return 0;
    const auto& frame = searchResultModels_[row]->cellFrame;
    if (!frame) return 0;
    return frame->displayMode != 0 ? frame->fullCellHeight : frame->cellHeight;
}

void ZUNPRXEListSearchDisplayController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath));
    if (cell && cell->operationView())
        cell->commentButtonClickAction(std::static_pointer_cast<UIButton>(cell->operationView()->commentButton()),
                                       false);
}

void ZUNPRXEListSearchDisplayController::didHighlightRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath)))
        cell->showMaskLayer();
}

void ZUNPRXEListSearchDisplayController::didUnhighlightRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath)))
        cell->hideMaskLayer();
}
