#include "Sections/DisplayWall/Lists/ZUNDisplayWallTableViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayWallHeadTableViewCell.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallPendingPhotos.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr NSInteger kPhotoSection = 1;

std::optional<std::string> displayWallPhotoId(const ZUNDisplayModel& model) {
    if (model.identifier.is_string()) return model.identifier.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> displayWallId(const Json& identifier) {
    if (identifier.is_string()) return identifier.get<std::string>();
    if (identifier.is_number()) return identifier.dump();
    return std::nullopt;
}

bool displayWallNotFound(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
    const auto operation = failure ? failure->operation() : nullptr;
    const auto response = operation ? operation->response() : nullptr;
    return response && response->statusCode() == 404;
}

CGFloat displayWallScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// Removes the first element with the identifier; answers where it was.
std::optional<std::size_t> displayWallRemoveFirst(std::vector<std::shared_ptr<ZUNDisplayModel>>& list,
                                                  const std::string& identifier) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && displayWallPhotoId(*list[i]) == identifier) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

ZUNDisplayWallTableViewController::ZUNDisplayWallTableViewController()
    : ZUNUploadsTableViewController(UITableViewStylePlain) {}

ZUNDisplayWallTableViewController::~ZUNDisplayWallTableViewController() = default;

void ZUNDisplayWallTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadsTableViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setupData();
    setupView();
}

bool ZUNDisplayWallTableViewController::wallRunning() const {
    return activity_ && displayWallId(activity_->identifier) && activity_->status == ZUNDisplayWallStateRunning;
}

void ZUNDisplayWallTableViewController::sendTakePictureInstruction(const char* type, double difference) {
    if (!showTakePictureBlock) return;
    showTakePictureBlock(Json{{"type", type}, {"difference", difference}});
}

void ZUNDisplayWallTableViewController::setupData() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadsTableViewController::setupData();
    std::weak_ptr<ZUNDisplayWallTableViewController> weak = self<ZUNDisplayWallTableViewController>();
    setZun_interactiveScrollSwitchOffBlock(*tableView(), [weak] {
        auto list = weak.lock();
        if (list && list->wallRunning()) list->sendTakePictureInstruction("difference", 1.0);
    });
    setZun_interactiveScrollSwitchOnBlock(*tableView(), [weak] {
        auto list = weak.lock();
        if (list && list->wallRunning()) list->sendTakePictureInstruction("difference", -1.0);
    });
    getDataType_ = 0;
    showtype_ = kShowTypeNewest;
    wallInSection_ = kPhotoSection;
    headerView_ =
        ZUNDisplayHeaderView::initWithFrame(CGRectMake(0, 0, displayWallScreenWidth(), css_->zunTabControlHeight()));
    headerView_->setSelectedIndex(0);
    refreshDataWithHotOrNew = [weak](long index) {
        auto list = weak.lock();
        if (!list || !list->activity_) return;
        list->showtype_ = index == 0 ? kShowTypeNewest : kShowTypeHottest;
        const bool kept = index == 0 ? list->hasLatest_ : list->hasHot_;
        if (kept) {
            list->refreshDataWithGotDisplayArrayAndToTop(true);
        } else {
            list->sendRequest();
        }
    };
    headerView_->setRefreshDataWithHotOrNew(refreshDataWithHotOrNew);
    createTopCell();
    getDataFromDBAndSendAgain();
    tableView()->setScrollEnabled(false);
    if (loadingView_) {
        loadingView_->showAnimated(bindWeak(weak, &ZUNDisplayWallTableViewController::sendRequest));
    }
}

void ZUNDisplayWallTableViewController::setupView() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadsTableViewController::setupView();
    tableView()->setBackgroundColor(css_->colorOfBackground());
    tableView()->setSeparatorStyle(0);  // none
    originImageViewHeight_ = displayWallScreenWidth() / 3 * 2;
    originImageViewWidth_ = displayWallScreenWidth();
    originImageViewCenter_ =
        CGPointMake(originImageViewWidth_ / 2, originImageViewHeight_ / 2 - (isPresent ? 0 : css_->topBarHeight()));
    finishedSeperator_ = std::make_shared<UIView>(CGRectMake(0, 0, displayWallScreenWidth(), css_->lengthOf1px()));
    finishedSeperator_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
}

void ZUNDisplayWallTableViewController::createTopCell() {
    headCell_ = ZUNDisplayWallHeadTableViewCell::initWithFrame(CGRectMake(0, 0, displayWallScreenWidth(), 300));
    headCell_->toRuleDetail = toRuleDetail;
    headCell_->setIsPresent(isPresent);
    headCell_->addTopGradientBlock = addTopGradientBlock;
}

void ZUNDisplayWallTableViewController::viewWillAppear(bool animated) {
    ZUNUploadsTableViewController::viewWillAppear(animated);
    if (auto selected = tableView()->indexPathForSelectedRow()) tableView()->deselectRowAtIndexPath(*selected, true);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    view()->setFrame(CGRectMake(0, css_->topBarHeight(), screen.size.width, screen.size.height - css_->topBarHeight()));
    headerView_->tabControl()->setNeedsDisplay();
}

void ZUNDisplayWallTableViewController::sendRequest() {
    isRefreshing_ = true;
    getDataFromNetworkWithIdAndType(sortValue(), kSpan);
}

void ZUNDisplayWallTableViewController::getDataFromNetworkWithIdAndType(const std::string& sort, int span) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNDisplayWallTableViewController> weak = self<ZUNDisplayWallTableViewController>();
    const Json parameters = {{"activity_id", activityId.value_or(std::string())},
                             {"params", Json{{"span", std::to_string(span)}, {"sort", sort}}}};
    ZUNHTTPInterfaceManager::manager()->displayWallActivityByIdWithParameters(
        parameters,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weak.lock();
            if (!list || !response) return;
            list->tableView()->setScrollEnabled(true);
            auto activity = ZUNActivityModel::modelFromJSON(response->responseObject());
            if (!activity) {
                list->loadingView_->failed();
                list->isRefreshing_ = false;
                return;
            }
            list->activity_ = activity;
            if (activity->shareData) list->setupShareBarButtonItemWithShareData();
            if (activity->title && !activity->title->empty()) {
                if (auto parent = list->parentViewController()) setZun_jumpBackNavigationNote(*parent, activity->title);
            }
            if (list->refreshGameId) list->refreshGameId(activity->gameId.value_or(std::string()));
            list->setActivityStatus(activity->endTime);
            const Json& answer = response->responseObject();
            list->hasLatest_ = answer.contains("new_images") && answer["new_images"].is_array();
            list->hasHot_ = answer.contains("hot_images") && answer["hot_images"].is_array();
            list->latestImageArray_ = activity->latestImages;
            list->hotImageArray_ = activity->hotImages;
            list->headCell_->setActivityModel(activity);
            list->refreshDataWithGotDisplayArrayAndToTop(true);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto list = weak.lock();
            if (!list) return;
            if (list->getDataType_ == 1) {
                const auto message = failure ? failure->message() : std::nullopt;
                ZUNProgressHUD::showErrorWithStatus(message ? message : std::optional<std::string>("刷新失败"));
                list->tableView()->setScrollEnabled(true);
            } else {
                if (displayWallNotFound(failure)) {
                    list->loadingView_->emptyWithTitle(std::string("很抱歉，活动已被删除"), std::nullopt);
                } else {
                    list->loadingView_->failed();
                }
                list->tableView()->setScrollEnabled(false);
                list->sendTakePictureInstruction("hide", 0);
            }
            if (list->showIndicator) list->showIndicator(false);
            list->isRefreshing_ = false;
        });
}

void ZUNDisplayWallTableViewController::setupShareBarButtonItemWithShareData() {
    auto parent = parentViewController();
    if (!parent || !activity_ || !activity_->shareData) return;
    std::weak_ptr<ZUNDisplayWallTableViewController> weak = self<ZUNDisplayWallTableViewController>();
    auto item = ZUNUINavigationController::createShareBarButtonItemWithTarget(weak, [weak] {
        auto list = weak.lock();
        if (list && list->activity_)
            ZUNShare::shareUserUsingShareData(list->activity_->shareData, list, [](auto&&...) {});
    });
    properNavigationItem(*parent)->setRightBarButtonItem(item);
}

void ZUNDisplayWallTableViewController::setActivityStatus(std::int64_t endTime) {
    if (!activity_) return;
    if (ZUNDateManager::manager()->numberOfSecondsFromNowToServerTime(endTime) > 0) {
        activity_->status = ZUNDisplayWallStateRunning;
    } else {
        activity_->status = ZUNDisplayWallStateEnded;
        showtype_ = kShowTypeHottest;
    }
}

void ZUNDisplayWallTableViewController::refreshDataWithGotDisplayArrayAndToTop(bool toTop) {
    ZUN_ASSERT_MAIN_THREAD();
    gotDisplayArray_ = showtype_ == kShowTypeNewest ? latestImageArray_ : hotImageArray_;
    if (startCount_ == 0 && loadingView_) loadingView_->animatedHide();
    startCount_ = static_cast<std::int64_t>(gotDisplayArray_.size());
    view()->setUserInteractionEnabled(true);
    for (const auto& model : gotDisplayArray_) calculateFrameOfTextViewAndCell(model);
    if (toTop && tableView()->contentOffset().y > displayWallScreenWidth() / 3 * 2 - css_->topBarHeight() &&
        tableView()->numberOfSections() > kPhotoSection && tableView()->numberOfRowsInSection(kPhotoSection) > 0) {
        tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, kPhotoSection),
                                            UITableViewScrollPositionTop, false);
    }
    displayArray_ = sendingPhotos_;
    displayArray_.insert(displayArray_.end(), gotDisplayArray_.begin(), gotDisplayArray_.end());
    displayArrayMade_ = true;
    headerView_->setSelectedIndex(showtype_ == kShowTypeNewest ? 0 : 1);
    if (!isRefreshing_ || tableView()->contentOffset().y >= 0) {
        if (showIndicator) showIndicator(false);
        isRefreshing_ = false;
        tableView()->reloadData();
    }
    setEnableEmptyTipsViewWhenNoImages(displayArray_.empty());
    if (wallRunning()) sendTakePictureInstruction("show", 0);
}

void ZUNDisplayWallTableViewController::setEnableEmptyTipsViewWhenNoImages(bool enable) {
    if (enable) {
        footerView_ = createFooterView();
        tableView()->setTableFooterView(footerView_);
        setZun_infiniteScrollingEnabled(*tableView(), false);
    } else {
        footerView_ = nullptr;
        tableView()->setTableFooterView(nullptr);
        setZun_infiniteScrollingEnabled(*tableView(), true);
    }
}

std::shared_ptr<UIView> ZUNDisplayWallTableViewController::createFooterView() {
    if (!displayArray_.empty()) return nullptr;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat headHeight = headCell_ && headCell_->headModel() ? headCell_->headModel()->cellHeight : 0;
    const CGFloat height =
        std::max<CGFloat>(0, screen.size.height - headHeight - ZUNStyleSheet::currentStyleSheet()->topBarHeight());
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, screen.size.width, height));
    emptyTipsView_ = ZUNLoadingView::initWithFrame(
        footer->bounds(), footer, std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNDisplayWallTableViewController>()));
    const bool ended = activity_ && activity_->status == ZUNDisplayWallStateEnded;
    emptyTipsView_->emptyWithTitle(std::string(ended ? "活动已结束" : "等你上传，分享快乐"), std::nullopt);
    emptyTipsView_->setEmptyTapEnabled(false);
    return footer;
}

void ZUNDisplayWallTableViewController::getMoreDisplays() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!activity_) {
        // Nothing to page before the wall is in.
        zun_infiniteScrollingSetNormal(*tableView());
        return;
    }
    std::weak_ptr<ZUNDisplayWallTableViewController> weak = self<ZUNDisplayWallTableViewController>();
    const std::uint64_t sortShown = showtype_;
    const Json parameters = {
        {"activity_id", displayWallId(activity_->identifier).value_or(std::string())},
        {"params",
         Json{{"sort", sortValue()}, {"start", std::to_string(startCount_)}, {"span", std::to_string(kSpan)}}}};
    ZUNHTTPInterfaceManager::manager()->displayWallMoreImagesWithParameters(
        parameters,
        [weak, sortShown](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weak.lock();
            if (!list) return;
            zun_infiniteScrollingSetNormal(*list->tableView());
            const Json images = response ? response->objectForKey("images") : Json();
            auto models = ZUNDisplayModel::modelsFromJSONArray(images);
            if (!models || models->empty()) {
                zun_infiniteScrollingReachEnd(*list->tableView());
                return;
            }
            // A page of the sort that was shown when it was asked for.
            auto& kept = sortShown == kShowTypeNewest ? list->latestImageArray_ : list->hotImageArray_;
            for (const auto& model : *models) kept.push_back(list->calculateFrameOfTextViewAndCell(model));
            if (sortShown == list->showtype_) list->refreshDataWithGotDisplayArrayAndToTop(false);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto list = weak.lock()) zun_infiniteScrollingFailWithText(*list->tableView(), std::nullopt);
        });
}

std::optional<std::size_t> ZUNDisplayWallTableViewController::removePhotoWithIdentifier(const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool shownLost = displayWallRemoveFirst(shownKeptList(), identifier).has_value();
    displayWallRemoveFirst(showtype_ == kShowTypeNewest ? hotImageArray_ : latestImageArray_, identifier);
    displayWallRemoveFirst(gotDisplayArray_, identifier);
    const auto row = displayWallRemoveFirst(displayArray_, identifier);
    if (shownLost && startCount_ > 0) --startCount_;
    if (row) {
        tableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), kPhotoSection)},
                                            UITableViewRowAnimationAutomatic);
        if (displayArray_.empty()) {
            setEnableEmptyTipsViewWhenNoImages(true);
            tableView()->reloadData();
        }
    }
    return row;
}

void ZUNDisplayWallTableViewController::expandDisplayCell(std::uint64_t row) {
    if (row >= displayArray_.size() || !displayArray_[row]->cellFrame) return;
    displayArray_[row]->cellFrame->displayMode = 1;
    tableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), kPhotoSection)},
                                        UITableViewRowAnimationNone);
}

void ZUNDisplayWallTableViewController::getDataFromDBAndSendAgain() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!activityId) return;
    const auto uploads = ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(
        *activityId, ZUNDisplayWallUploadsDatabaseManager::currentUserId());
    for (const auto& upload : uploads) {
        if (!upload) continue;
        const auto record = ZUNDisplayWallPendingPhotos::uploadsToSendingPhotoDic(*upload);
        if (!record) continue;
        sendingPhotos_.push_back(modelForSendingPhoto(*record, ZUNDisplayPhotoSendStateSending));
        ZUNDisplayWallPendingPhotos::sendUnsendPhoto(*record);
    }
}

std::shared_ptr<ZUNDisplayWallUploadModel> ZUNDisplayWallTableViewController::uploadModelForSendingPhoto(
    const ZUNSendingPhotoRecord& record) const {
    const auto userId = ZUNDisplayWallUploadsDatabaseManager::currentUserId();
    if (!userId) return nullptr;
    ZUNSendingPhotoRecord stored = record;
    if (activity_) {
        if (auto id = displayWallId(activity_->identifier)) stored.wallId = *id;
        stored.wallName = activity_->title.value_or(record.wallName);
        stored.wallEndTime = activity_->endTime;
    }
    return ZUNDisplayWallPendingPhotos::uploadForRecord(stored, *userId);
}

void ZUNDisplayWallTableViewController::addSendingPhoto(const ZUNSendingPhotoRecord& record) {
    ZUN_ASSERT_MAIN_THREAD();
    sendingPhotos_.insert(sendingPhotos_.begin(), modelForSendingPhoto(record, ZUNDisplayPhotoSendStateSending));
    if (headerView_) headerView_->setSelectedIndex(0);
    showtype_ = kShowTypeNewest;
    refreshDataWithGotDisplayArrayAndToTop(true);
    if (auto upload = uploadModelForSendingPhoto(record)) {
        // A store that cannot write keeps the photo in this list only: the
        // send goes on, it is just not resumed after a restart.
        ZUNAppEventLog::storeWrite(ZUNDisplayWallUploadsDatabaseManager::saveDisplayWallUpload(*upload),
                                   "wall photo sends", "send not kept for a restart");
    }
}

void ZUNDisplayWallTableViewController::actionsAfterSendSuccess(const Model& model) {
    if (!model) return;
    latestImageArray_.insert(latestImageArray_.begin(), model);
    hasLatest_ = true;
    if (showtype_ == kShowTypeNewest) {
        refreshDataWithGotDisplayArrayAndToTop(false);
    } else {
        // Not listed under hottest: the next page starts after the hottest
        // photos the list holds.
        startCount_ = static_cast<std::int64_t>(hotImageArray_.size());
    }
}

void ZUNDisplayWallTableViewController::actionsAfterSendFail(const Model& model) {
    if (const auto row = rowOfModel(model)) {
        tableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), kPhotoSection)},
                                            UITableViewRowAnimationNone);
    }
}

void ZUNDisplayWallTableViewController::cancelActions(std::uint64_t position) {
    tableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(position), kPhotoSection)},
                                        UITableViewRowAnimationAutomatic);
}

void ZUNDisplayWallTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    sendRequest();
}

NSInteger ZUNDisplayWallTableViewController::numberOfSectionsInTableView(UITableView&) {
    return displayArrayMade_ ? 2 : 0;
}

NSInteger ZUNDisplayWallTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section == 0) return headCell_ ? 1 : 0;
    return static_cast<NSInteger>(displayArray_.size());
}

std::shared_ptr<UITableViewCell> ZUNDisplayWallTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                          NSIndexPath indexPath) {
    if (indexPath.section == 0) return headCell_;
    auto cell = displayCellForRow(tableView, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= displayArray_.size()) return cell;
    const Model model = displayArray_[row];
    std::weak_ptr<ZUNDisplayWallTableViewController> weak = self<ZUNDisplayWallTableViewController>();
    std::weak_ptr<ZUNDisplayModel> weakModel = model;
    cell->touchUserHeaderBlock = [weak, weakModel] {
        auto list = weak.lock();
        auto photo = weakModel.lock();
        if (list && photo && photo->user && photo->user->userId) gotoUserHomePageWithUid(list, *photo->user->userId);
    };
    cell->userHeaderControl()->setUserTagImage(nullptr);
    if (model->status == ZUNDisplayPhotoSendStateSent && activity_ && activity_->status == ZUNDisplayWallStateEnded &&
        !displayArray_.empty() && model->likeCount == displayArray_.front()->likeCount) {
        cell->userHeaderControl()->setUserTag(std::nullopt);
        cell->userHeaderControl()->setUserTagImage(UIImage::imageNamed("ic_medal_1"));
    }
    return cell;
}

CGFloat ZUNDisplayWallTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        return headCell_ && headCell_->headModel() ? headCell_->headModel()->cellHeight : 0;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= displayArray_.size() || !displayArray_[row]->cellFrame) return 0;
    return displayArray_[row]->cellFrame->rowHeight();
}

std::shared_ptr<UIView> ZUNDisplayWallTableViewController::viewForHeaderInSection(UITableView&, NSInteger section) {
    if (section != kPhotoSection || displayArray_.empty()) return nullptr;
    if (activity_ && activity_->status == ZUNDisplayWallStateEnded) return finishedSeperator_;
    return headerView_;
}

CGFloat ZUNDisplayWallTableViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    if (section != kPhotoSection || displayArray_.empty()) return 0;
    if (activity_ && activity_->status == ZUNDisplayWallStateEnded) return css_->lengthOf1px();
    return css_->zunTabControlHeight();
}

void ZUNDisplayWallTableViewController::endLoad() {
    tableView()->reloadData();
    isRefreshing_ = false;
    if (showIndicator) showIndicator(false);
    zun_infiniteScrollingSetNormal(*tableView());
}

void ZUNDisplayWallTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    const CGFloat y = scrollView.contentOffset().y;
    if (y < 0 && headCell_ && originImageViewHeight_ > 0) {
        const CGFloat h = originImageViewHeight_ - y;
        auto poster = headCell_->posterImageView();
        poster->setFrame(CGRectMake(0, 0, h / originImageViewHeight_ * originImageViewWidth_, h));
        poster->setCenter(
            CGPointMake(originImageViewCenter_.x, originImageViewCenter_.y - (h - originImageViewHeight_) / 2));
    } else if (y >= 0 && isRefreshing_) {
        endLoad();
    }
    if (shouldListenImageProgress_ && !isRefreshing_ && changeImageProgress) changeImageProgress(y);
}

void ZUNDisplayWallTableViewController::scrollViewWillBeginDragging(UIScrollView&) {
    shouldListenImageProgress_ = true;
}

void ZUNDisplayWallTableViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    const CGFloat y = scrollView.contentOffset().y;
    if (y < -css_->refreshTriggerOffset() && !isRefreshing_) {
        getDataType_ = 1;
        sendRequest();
        tableView()->setScrollEnabled(false);
        if (showIndicator) showIndicator(true);
    }
    shouldListenImageProgress_ = false;
    if (changeImageProgress) changeImageProgress(0);
}
