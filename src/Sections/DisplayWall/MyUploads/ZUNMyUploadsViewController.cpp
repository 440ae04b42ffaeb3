#include "Sections/DisplayWall/MyUploads/ZUNMyUploadsViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr CGFloat kHeaderRowHeight = 44;

std::optional<std::string> photoId(const ZUNDisplayModel& model) {
    if (model.identifier.is_string()) return model.identifier.get<std::string>();
    return std::nullopt;
}

NSIndexPath rowPath(std::size_t row) {
    return NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0);
}

}  // namespace

// ---- ZUNMyUploadsActivityCell ----

ZUNMyUploadsActivityCell::ZUNMyUploadsActivityCell(UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    css_ = ZUNStyleSheet::currentStyleSheet();
    nameLabel_ = std::make_shared<UILabel>(CGRectMake(15, 12, 240, 20));
    nameLabel_->setTextColor(css_->colorOfDarkerText());
    tagLabel_ = std::make_shared<UILabel>(CGRectMake(270, 12, 40, 20));
    tagLabel_->layer()->setCornerRadius(5);
    tagLabel_->setTextAlignment(NSTextAlignmentCenter);
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    indicator_->setFrame(CGRectMake(280, 12, 20, 20));
    indicator_->setHidden(true);
    contentView()->addSubview(nameLabel_);
    contentView()->addSubview(tagLabel_);
    contentView()->addSubview(indicator_);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
}

void ZUNMyUploadsActivityCell::setupWithModel(const ZUNDisplayModel& model) {
    nameLabel_->setText(model.wallName.value_or(std::string()));
    if (model.activityStatus == ZUNDisplayWallStateNoEndTime) {
        tagLabel_->setText(std::string());
        tagLabel_->setBackgroundColor(css_->colorOfBlueTint());
        indicator_->setHidden(false);
        indicator_->startAnimating();
    } else if (model.activityStatus == ZUNDisplayWallStateRunning) {
        tagLabel_->setText(std::string("进行"));
        tagLabel_->setBackgroundColor(css_->colorOfBlueTint());
        indicator_->stopAnimating();
        indicator_->setHidden(true);
    } else {
        tagLabel_->setText(std::string("结束"));
        tagLabel_->setBackgroundColor(css_->colorOfDarkText());
        indicator_->stopAnimating();
        indicator_->setHidden(true);
    }
}

void ZUNMyUploadsActivityCell::setHighlighted(bool highlighted, bool animated) {
    ZUNUITableViewCell::setHighlighted(highlighted, animated);
    setBackgroundColor(highlighted ? css_->colorOfHighlightedMaskOnLightBackground() : UIColor::clearColor());
}

// ---- ZUNMyUploadsViewController ----

ZUNMyUploadsViewController::ZUNMyUploadsViewController() : ZUNUploadsTableViewController(UITableViewStylePlain) {}

ZUNMyUploadsViewController::~ZUNMyUploadsViewController() {
    if (operation_) operation_->cancel();
}

void ZUNMyUploadsViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMyUploadsViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMyUploadsViewController>();
                                      });
}

std::shared_ptr<ZUNLoadingView> ZUNMyUploadsViewController::createLoadingView() {
    return ZUNLoadingView::initWithFrame(view()->bounds(), view(),
                                         std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNMyUploadsViewController>()));
}

void ZUNMyUploadsViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadsTableViewController::viewDidLoad();
    tableView()->setScrollEnabled(true);
    // The list lies below the navigation bar, not under it.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    tableView()->registerClass<ZUNMyUploadsActivityCell>(ZUNMyUploadsActivityCell::kReuseIdentifier);
    tableView()->setSeparatorColor(UIColor::clearColor());
    setShareVC(navigationController());
    noNeedsRefreshOnAppear_ = true;
    setupData();
    setupView();
}

void ZUNMyUploadsViewController::setupData() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadsTableViewController::setupData();
    getDataType_ = 0;
    wallInSection_ = 0;
    isRefreshingData_ = true;
    displayArray_.clear();
    gotDisplayArray_.clear();
    startCount_ = 0;
    getDataFromDBAndSendAgain();
    std::weak_ptr<ZUNMyUploadsViewController> weak = self<ZUNMyUploadsViewController>();
    if (loadingView_) {
        loadingView_->showAnimated([weak](bool) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->startCount_ = 0;
            screen->sendRequest();
        });
    }
}

void ZUNMyUploadsViewController::setupView() {
    ZUNUploadsTableViewController::setupView();
    std::weak_ptr<ZUNMyUploadsViewController> weak = self<ZUNMyUploadsViewController>();
    zun_addPullToRefreshHandler(*tableView(), bindWeak(weak, &ZUNMyUploadsViewController::refresh));
}

void ZUNMyUploadsViewController::refresh() {
    getDataType_ = 1;
    view()->setUserInteractionEnabled(false);
    startCount_ = 0;
    isRefreshingData_ = true;
    sendRequest();
}

void ZUNMyUploadsViewController::getDataFromDBAndSendAgain() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto uploads = ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(
        ZUNDisplayWallUploadsDatabaseManager::currentUserId());
    for (const auto& upload : uploads) {
        if (!upload) continue;
        const auto record = ZUNDisplayWallPendingPhotos::uploadsToSendingPhotoDic(*upload);
        if (!record) continue;
        sendingPhotos_.push_back(modelForSendingPhoto(*record, ZUNDisplayPhotoSendStateSending));
        ZUNDisplayWallPendingPhotos::sendUnsendPhoto(*record);
    }
}

void ZUNMyUploadsViewController::sendRequest() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMyUploadsViewController> weak = self<ZUNMyUploadsViewController>();
    operation_ = ZUNHTTPInterfaceManager::manager()->mySpaceQueryUploadDisplayWallWithParameters(
        Json{{"sort", "new"}, {"start", std::to_string(startCount_)}, {"span", std::to_string(kSpan)}},
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto screen = weak.lock()) screen->answered(response ? response->objectForKey("images") : Json());
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            if (auto screen = weak.lock()) screen->failed(failure ? failure->message() : std::nullopt);
        });
}

void ZUNMyUploadsViewController::getMoreDisplays() {
    startCount_ = static_cast<std::int64_t>(displayArray_.size());
    getDataType_ = 2;
    sendRequest();
}

void ZUNMyUploadsViewController::answered(const Json& images) {
    auto table = tableView();
    zun_stopRefreshing(*table);
    auto models = ZUNDisplayModel::modelsFromJSONArray(images);
    gotDisplayArray_ = models ? *models : Models{};
    if (isRefreshingData_) {
        displayArray_ = sendingPhotos_;
        displayArray_.insert(displayArray_.end(), gotDisplayArray_.begin(), gotDisplayArray_.end());
    } else {
        displayArray_.insert(displayArray_.end(), gotDisplayArray_.begin(), gotDisplayArray_.end());
    }
    displayArrayMade_ = true;
    isRefreshingData_ = false;
    if (!displayArray_.empty()) {
        if (startCount_ == 0 && loadingView_) loadingView_->animatedHide();
        table->setScrollEnabled(true);
        for (const auto& model : gotDisplayArray_) calculateFrameOfTextViewAndCell(model);
        table->reloadData();
        zun_infiniteScrollingSetNormal(*table);
    } else {
        showCustomEmptyLoadingView();
        table->setScrollEnabled(false);
    }
    if (gotDisplayArray_.empty()) zun_infiniteScrollingReachEnd(*table);
    view()->setUserInteractionEnabled(true);
}

void ZUNMyUploadsViewController::failed(const std::optional<std::string>& message) {
    auto table = tableView();
    switch (getDataType_) {
        case 0:
            if (loadingView_) loadingView_->failed();
            table->setScrollEnabled(false);
            break;
        case 1:
            isRefreshingData_ = false;
            view()->setUserInteractionEnabled(true);
            zun_stopRefreshing(*table);
            ZUNProgressHUD::showErrorWithStatus(message && !message->empty() ? *message : std::string("刷新失败"));
            break;
        default:
            zun_infiniteScrollingFailWithText(*table, std::nullopt);
            break;
    }
}

void ZUNMyUploadsViewController::showCustomEmptyLoadingView() {
    if (loadingView_) loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
}

void ZUNMyUploadsViewController::loadingViewDidTap(ZUNLoadingView&) {
    sendRequest();
}

void ZUNMyUploadsViewController::viewWillAppear(bool animated) {
    ZUNUploadsTableViewController::viewWillAppear(animated);
    if (!noNeedsRefreshOnAppear_ && !isRefreshingData_) {
        if (!displayArray_.empty()) {
            tableView()->reloadData();
        } else {
            showCustomEmptyLoadingView();
            tableView()->setScrollEnabled(false);
        }
    }
    noNeedsRefreshOnAppear_ = false;
}

ZUNUploadsTableViewController::Model ZUNMyUploadsViewController::displayModeForIndex(std::uint64_t index) const {
    return ZUNUploadsTableViewController::displayModeForIndex(index / 2);
}

NSInteger ZUNMyUploadsViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return section == 0 ? static_cast<NSInteger>(displayArray_.size() * 2) : 0;
}

std::shared_ptr<UITableViewCell> ZUNMyUploadsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   NSIndexPath indexPath) {
    const auto photo = static_cast<std::size_t>(indexPath.row) / 2;
    if (photo >= displayArray_.size()) return nullptr;
    if (indexPath.row % 2 == 0) {
        auto header = std::dynamic_pointer_cast<ZUNMyUploadsActivityCell>(
            tableView.dequeueReusableCellWithIdentifier(ZUNMyUploadsActivityCell::kReuseIdentifier, indexPath));
        if (header) header->setupWithModel(*displayArray_[photo]);
        return header;
    }
    // The base works on displayArray by the photo's index.
    auto cell = displayCellForRow(tableView, NSIndexPath::indexPathForRow(static_cast<NSInteger>(photo), 0));
    if (!cell) return cell;
    // The card starts at the row's top: the row is the margin shorter.
    cell->setCellMarginVertical(0);
    std::weak_ptr<ZUNMyUploadsViewController> weak = self<ZUNMyUploadsViewController>();
    std::weak_ptr<ZUNDisplayModel> weakModel = displayArray_[photo];
    cell->touchUserHeaderBlock = [weak, weakModel] {
        auto screen = weak.lock();
        auto model = weakModel.lock();
        if (screen && model && model->user && model->user->userId)
            gotoUserHomePageWithUid(screen, *model->user->userId);
    };
    return cell;
}

CGFloat ZUNMyUploadsViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row % 2 == 0) return kHeaderRowHeight;
    const auto photo = static_cast<std::size_t>(indexPath.row) / 2;
    if (photo >= displayArray_.size() || !displayArray_[photo]->cellFrame) return 0;
    const auto& frame = displayArray_[photo]->cellFrame;
    const CGFloat full = frame->displayMode != 0 ? frame->fullCellHeight : frame->cellHeight;
    return full - css_->displayCellMarginVertical();
}

void ZUNMyUploadsViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row % 2 != 0) return;
    const auto photo = static_cast<std::size_t>(indexPath.row) / 2;
    if (photo < displayArray_.size() && displayArray_[photo]->wallIdentifier) {
        showMyUploads(*displayArray_[photo]->wallIdentifier);
    }
}

void ZUNMyUploadsViewController::showMyUploads(const std::string& wallId) {
    auto page = std::make_shared<ZUNActivityByIDViewController>();
    page->setHidesBottomBarWhenPushed(true);
    page->showOtherActivities = false;
    page->activityId = wallId;
    page->originVC = self<UIViewController>();
    for (const auto& model : displayArray_) {
        if (model->belongActivity == wallId) page->originActivityModels.push_back(model);
    }
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUNMyUploadsViewController::expandDisplayCell(std::uint64_t row) {
    const std::uint64_t photo = (row - 1) / 2;
    if (row == 0 || photo >= displayArray_.size() || !displayArray_[photo]->cellFrame) return;
    displayArray_[photo]->cellFrame->displayMode = 1;
    tableView()->reloadRowsAtIndexPaths({rowPath(row)}, UITableViewRowAnimationAutomatic);
}

void ZUNMyUploadsViewController::detailBarButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pvvc_) return;
    deleteSheet_ = std::make_shared<UIActionSheet>(
        std::string("确定删除图片？"), std::weak_ptr<UIActionSheetDelegate>(self<ZUNMyUploadsViewController>()).lock(),
        std::string("取消"), std::string("删除"), std::vector<std::string>{});
    deleteSheet_->showInView(pvvc_->view());
}

void ZUNMyUploadsViewController::actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>&,
                                                                 long buttonIndex) {
    if (buttonIndex != 0) return;
    if (!activityIdForOperation_ || !idForOperation_) {
        ZUNProgressHUD::showErrorWithStatus(std::string("删除失败"));
        return;
    }
    std::weak_ptr<ZUNMyUploadsViewController> weak = self<ZUNMyUploadsViewController>();
    const std::string deleted = *idForOperation_;
    ZUNHTTPInterfaceManager::manager()->displayWallDeleteImageWithParameters(
        Json{{"wall_id", *activityIdForOperation_}, {"image_id", deleted}},
        [weak, deleted](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            auto screen = weak.lock();
            if (!screen) return;
            // The row the photo has now: the operated index may be stale.
            const auto found = std::find_if(screen->displayArray_.begin(), screen->displayArray_.end(),
                                            [&](const Model& model) { return photoId(*model) == deleted; });
            if (found != screen->displayArray_.end()) {
                const auto photo = static_cast<std::size_t>(found - screen->displayArray_.begin());
                screen->displayArray_.erase(found);
                if (screen->displayArray_.empty()) {
                    screen->showCustomEmptyLoadingView();
                    screen->tableView()->setScrollEnabled(false);
                }
                screen->tableView()->deleteRowsAtIndexPaths({rowPath(photo * 2), rowPath(photo * 2 + 1)},
                                                            UITableViewRowAnimationAutomatic);
            }
            auto navigation = screen->navigationController();
            if (navigation && std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(
                                  navigation->topViewController())) {
                navigation->popToViewController(screen, true);
            }
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNProgressHUD::showErrorWithStatus(std::string("删除失败"));
        });
}

void ZUNMyUploadsViewController::deleteRowAndDataWithImageId(const std::string& imageId) {
    const auto found = std::find_if(displayArray_.begin(), displayArray_.end(),
                                    [&](const Model& model) { return photoId(*model) == imageId; });
    if (found == displayArray_.end()) return;
    displayArray_.erase(found);
    tableView()->reloadData();
}

std::optional<std::size_t> ZUNMyUploadsViewController::rowOfSendingIdentifier(
    const std::optional<std::string>& identifier) const {
    if (!identifier) return std::nullopt;
    for (std::size_t i = 0; i < displayArray_.size(); ++i) {
        if (displayArray_[i]->sendingIdentifier == identifier) return i;
    }
    return std::nullopt;
}

void ZUNMyUploadsViewController::actionsAfterSendSuccess(const Model& model) {
    const auto photo = model ? rowOfSendingIdentifier(model->sendingIdentifier) : std::nullopt;
    if (!photo) return;
    if (auto header = std::dynamic_pointer_cast<ZUNMyUploadsActivityCell>(
            tableView()->cellForRowAtIndexPath(rowPath(*photo * 2)))) {
        header->setupWithModel(*model);
    }
    tableView()->reloadRowsAtIndexPaths({rowPath(*photo * 2 + 1)}, UITableViewRowAnimationNone);
}

void ZUNMyUploadsViewController::actionsAfterSendFail(const Model& model) {
    const auto photo = model ? rowOfSendingIdentifier(model->sendingIdentifier) : std::nullopt;
    if (photo) tableView()->reloadRowsAtIndexPaths({rowPath(*photo * 2 + 1)}, UITableViewRowAnimationNone);
}

void ZUNMyUploadsViewController::cancelActions(std::uint64_t position) {
    tableView()->deleteRowsAtIndexPaths({rowPath(position * 2), rowPath(position * 2 + 1)},
                                        UITableViewRowAnimationAutomatic);
}
