#include "Sections/DisplayWall/Lists/ZUNUploadsTableViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNTouchableImageView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

namespace {

constexpr const char* kWallImageTargetType = "wall-image";
constexpr const char* kLikeDeviceLimitReached = "like device limit reached";

std::optional<std::string> wallPhotoIdentifier(const ZUNDisplayModel& model) {
    if (model.identifier.is_string()) return model.identifier.get<std::string>();
    return std::nullopt;
}

}  // namespace

ZUNUploadsTableViewController::ZUNUploadsTableViewController(UITableViewStyle style)
    : ZUNUITableViewController(style) {}

ZUNUploadsTableViewController::~ZUNUploadsTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    for (const auto& observer : sendObservers_) NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

void ZUNUploadsTableViewController::setIdForOperation(std::optional<std::string> identifier) {
    idForOperation_ = std::move(identifier);
    for (std::size_t i = 0; i < displayArray_.size(); ++i) {
        if (idForOperation_ && wallPhotoIdentifier(*displayArray_[i]) == idForOperation_) {
            indexForOperation_ = static_cast<std::int64_t>(i);
            return;
        }
    }
}

void ZUNUploadsTableViewController::setPropertiesForOperation(const Model& model) {
    if (!model) return;
    setIdForOperation(wallPhotoIdentifier(*model));
    setActivityIdForOperation(model->belongActivity);
}

void ZUNUploadsTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    ZUNShare::initShare();
    ZUNDisplayTableViewCell::registerIn(*tableView());
    loadingView_ = createLoadingView();
    if (loadingView_) loadingView_->setTapGestureEnabled(true);
    registerPeek();
}

void ZUNUploadsTableViewController::registerPeek() {
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    previewingContext_ = registerForPreviewingWithDelegate(self<ZUNUploadsTableViewController>(), tableView());
}

std::shared_ptr<UIViewController> ZUNUploadsTableViewController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableView();
    const auto path = table->indexPathForRowAtPoint(location);
    if (!context || !path || path->row < 0) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(table->cellForRowAtIndexPath(*path));
    const Model model = displayModeForIndex(static_cast<std::uint64_t>(path->row));
    // Photos being sent or that failed have no page to show.
    if (!cell || !model || model->status != ZUNDisplayPhotoSendStateSent) return nullptr;
    const CGRect frame = cell->mainView()->convertRect(cell->mainImageView()->frame(), table);
    if (!CGRectContainsPoint(frame, location)) return nullptr;
    context->setSourceRect(frame);
    FlurryWrapper::logPeekEventInDisplayWallWithName(model->wallName, model->picturePath, std::string());
    GaugewellWrapper::logPeekEventInDisplayWallWithName(model->wallName, model->picturePath, std::string());
    setPropertiesForOperation(model);
    pvvc_ = photoDetailViewControllerForDisplayModel(model);
    if (!pvvc_) return nullptr;
    const CGSize preferred = pvvc_->initialPreferredImageSize();
    if (preferred.width != 0 || preferred.height != 0) pvvc_->setPreferredContentSize(preferred);
    pvvc_->setViewingMode(ZUNPhotoBrowserViewingModeDedicated);
    pvvc_->setPeekSource(cell);
    return pvvc_;
}

void ZUNUploadsTableViewController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(controller);
    if (!page) return;
    page->setViewingMode(ZUNPhotoBrowserViewingModeNormal);
    if (auto navigation = navigationController()) navigation->showViewController(page, nullptr);
}

std::shared_ptr<ZUNLoadingView> ZUNUploadsTableViewController::createLoadingView() {
    if (!css_) css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    const CGFloat barHeight = css_->topBarHeight();
    const CGRect bounds = view()->bounds();
    const CGRect frame = CGRectMake(0, -barHeight, bounds.size.width, bounds.size.height + barHeight);
    return ZUNLoadingView::initWithFrame(frame, view(),
                                         std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNUploadsTableViewController>()));
}

void ZUNUploadsTableViewController::setupData() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setLineSpacing(css_->detailLineSpace());
    paragraph->setAlignment(NSTextAlignmentJustified);
    descriptionStringAttributes_ = NSAttributeDictionary{
        {NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(paragraph)},
        {NSFontAttributeName, css_->descriptionLabelFont()},
        {NSBaselineOffsetAttributeName, 0.0},
    };
    sendingPhotos_.clear();
    addNotificationObserver();
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    toDetailPageBlock = [weak](std::uint64_t row) {
        auto list = weak.lock();
        if (!list || row >= list->displayArray_.size()) return;
        const auto model = list->displayArray_[row];
        list->setPropertiesForOperation(model);
        list->pvvc_ = list->photoDetailViewControllerForDisplayModel(model);
        auto navigation = list->navigationController();
        if (list->pvvc_ && navigation) navigation->pushViewController(list->pvvc_, true);
    };
}

void ZUNUploadsTableViewController::setupView() {
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    zun_addInfiniteScrollingHandler(*tableView(), bindWeak(weak, &ZUNUploadsTableViewController::getMoreDisplays));
    setZun_estimatedScreenHeightMutiplierPerBatch(*tableView(), 5.0);
}

ZUNUploadsTableViewController::Model ZUNUploadsTableViewController::calculateFrameOfTextViewAndCell(
    const Model& model) const {
    if (!model) return model;
    const auto& css = css_ ? css_ : ZUNDisplayWallStyleSheet::currentStyleSheet();
    const std::string description = model->pictureDescription.value_or(std::string());
    model->attributedDescription = std::make_shared<NSAttributedString>(description, descriptionStringAttributes_);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 2 * css->descriptionLabelMargin();
    const CGFloat full = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *model->attributedDescription, width, true);
    const CGFloat collapsed = ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
        *model->attributedDescription, width, false);
    auto frame = std::make_shared<ZUNDWTableCellFrameModel>();
    frame->displayMode = 0;
    frame->textViewHeight = collapsed;
    frame->fullTextViewHeight = full;
    frame->imageHeight = css->imageHeight();
    if (!description.empty()) {
        frame->cellHeight = collapsed + frame->imageHeight + css->haveDescOtherPartHeight();
        frame->fullCellHeight = full + frame->imageHeight + css->haveDescOtherPartHeight();
    } else {
        frame->cellHeight = frame->imageHeight + css->noDescOtherPartHeight();
        frame->fullCellHeight = frame->cellHeight;
    }
    model->cellFrame = frame;
    model->addTimeInfos();
    return model;
}

void ZUNUploadsTableViewController::expandDisplayCell(std::uint64_t row) {
    if (row >= displayArray_.size() || !displayArray_[row]->cellFrame) return;
    displayArray_[row]->cellFrame->displayMode = 1;
    tableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)},
                                        UITableViewRowAnimationAutomatic);
}

ZUNUploadsTableViewController::Model ZUNUploadsTableViewController::displayModeForIndex(std::uint64_t index) const {
    return index < displayArray_.size() ? displayArray_[index] : nullptr;
}

std::optional<std::size_t> ZUNUploadsTableViewController::rowOfModel(const Model& model) const {
    const auto found = std::find(displayArray_.begin(), displayArray_.end(), model);
    if (found == displayArray_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - displayArray_.begin());
}

Json ZUNUploadsTableViewController::photoDetailParameters(const ZUNDisplayModel& model) {
    const std::string description = model.pictureDescription.value_or(std::string());
    Json shareData = model.shareData ? model.shareData->JSONDictionary() : Json(nullptr);
    Json state = {
        {"bookmarkable", false},
        {"shareable", true},
        {"likeable", true},
        {"commentable", true},
        {"like_count", model.likeCount},
        {"liked", model.liked},
        {"comment_count", model.commentCount},
        {"target_type", kWallImageTargetType},
        {"show_type", "desc"},
        {"share_data", shareData},
        {"button_enable", Json::array({true, model.activityStatus == ZUNDisplayWallStateRunning, true})},
    };
    return Json{
        {"album_id", model.identifier},
        {"pos", 0},
        {"images", Json::array({Json{{"url", model.picturePath.value_or(std::string())}, {"desc", description}}})},
        {"state", state},
        {"desc", description},
    };
}

std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController>
ZUNUploadsTableViewController::photoDetailViewControllerForDisplayModel(const Model& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return nullptr;
    auto page = ZUNWebImageModelPhotoBrowserViewController::initWithEntryParams(photoDetailParameters(*model));
    if (!page) return nullptr;
    auto me = ZUNUserInfoManager::manager()->userInfo();
    const bool own = model->user && model->user->userId && me && me->userId && *model->user->userId == *me->userId;
    if (own) {
        std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
        auto item = ZUNUINavigationController::createDeleteBarButtonItemWithTarget(
            weak, bindWeak(weak, &ZUNUploadsTableViewController::detailBarButtonClickAction));
        properNavigationItem(*page)->setRightBarButtonItem(item);
    }
    return page;
}

void ZUNUploadsTableViewController::detailBarButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pvvc_) return;
    auto delegate = std::dynamic_pointer_cast<UIActionSheetDelegate>(shareVC());
    deleteSheet_ = std::make_shared<UIActionSheet>(std::string("确定删除图片？"), delegate, std::string("取消"),
                                                   std::string("删除"), std::vector<std::string>{});
    deleteSheet_->showInView(pvvc_->view());
}

void ZUNUploadsTableViewController::likeButtonClickAction(const std::shared_ptr<ZUNLikeButton>& button) {
    likeButtonDoAction(button, NSIndexPath::indexPathForRow(indexForOperation_, wallInSection_), true);
}

void ZUNUploadsTableViewController::likeButtonDoAction(const std::shared_ptr<ZUNLikeButton>& button,
                                                       NSIndexPath indexPath, bool refreshCell) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    auto login = ZUNLoginManager::manager();
    const bool refreshOrigin = originVC() != nullptr;
    if (login->hasLogin()) {
        likeWithButton(button, indexPath, refreshCell, refreshOrigin);
        return;
    }
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    std::weak_ptr<ZUNLikeButton> weakButton = button;
    login->presentLoginPopUpViewControllerFromViewController(
        navigationController(),
        [weak, weakButton, indexPath, refreshCell, refreshOrigin](const auto&...) {
            auto list = weak.lock();
            auto likeButton = weakButton.lock();
            if (list && likeButton) list->likeWithButton(likeButton, indexPath, refreshCell, refreshOrigin);
        },
        bindWeak(weakButton, &ZUNLikeButton::reset));
}

void ZUNUploadsTableViewController::likeWithButton(const std::shared_ptr<ZUNLikeButton>& button, NSIndexPath indexPath,
                                                   bool shouldRefreshCell, bool shouldRefreshOriginCells) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!button || indexPath.row < 0 || row >= displayArray_.size()) return;
    const Model model = displayArray_[row];
    // A photo the server does not have yet cannot be liked: the button would
    // flip without telling anybody.
    if (model->status != ZUNDisplayPhotoSendStateSent || !wallPhotoIdentifier(*model)) {
        button->reset();
        return;
    }
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    const bool buttonWasLiked = button->liked();
    button->doActionWithCompletion(
        [weak, model, shouldRefreshOriginCells](bool, bool accepted,
                                                const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
            if (accepted) return;
            model->canNotBeLiked = response && response->status() && *response->status() == kLikeDeviceLimitReached;
            model->liked = !model->liked;
            model->likeCount += model->liked ? 1 : -1;
            auto list = weak.lock();
            if (!list) return;
            // The row the photo has now (rows may have come or gone meanwhile).
            if (const auto now = list->rowOfModel(model)) {
                list->tableView()->reloadRowsAtIndexPaths(
                    {NSIndexPath::indexPathForRow(static_cast<NSInteger>(*now), list->wallInSection_)},
                    UITableViewRowAnimationAutomatic);
            }
            if (shouldRefreshOriginCells) list->copyToOrigin(*model);
        });
    // Offline the button refuses before it changes anything: so does the model.
    if (button->liked() == buttonWasLiked) return;
    model->liked = !model->liked;
    model->likeCount += model->liked ? 1 : -1;
    if (shouldRefreshCell) {
        tableView()->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
    }
    if (shouldRefreshOriginCells) copyToOrigin(*model);
}

void ZUNUploadsTableViewController::copyToOrigin(const ZUNDisplayModel& model) {
    const auto id = wallPhotoIdentifier(model);
    if (!id) return;
    for (const auto& origin : originActivityModels_) {
        if (origin && wallPhotoIdentifier(*origin) == id) {
            origin->liked = model.liked;
            origin->likeCount = model.likeCount;
            origin->canNotBeLiked = model.canNotBeLiked;
            return;
        }
    }
}

void ZUNUploadsTableViewController::commentButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNCommentViewController>();
    page->setObjId(idForOperation_.value_or(std::string()), kWallImageTargetType);
    page->setStandalone(true);
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    std::weak_ptr<ZUNCommentViewController> weakPage = page;
    page->totalCommentCountChangedBlock = [weak, weakPage] {
        auto list = weak.lock();
        auto comments = weakPage.lock();
        if (list && comments) list->updateCommentCount(*comments);
    };
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUNUploadsTableViewController::updateCommentCount(const ZUNCommentViewController& commentPage) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto total = static_cast<std::int64_t>(commentPage.totalCommentCount());
    for (const auto& model : displayArray_) {
        if (idForOperation_ && wallPhotoIdentifier(*model) == idForOperation_) {
            model->commentCount = total;
            break;
        }
    }
    tableView()->reloadData();
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        if (stack.size() >= 2) {
            if (auto page =
                    std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(stack[stack.size() - 2])) {
                std::function<std::shared_ptr<ZUNCommentButton>(const std::shared_ptr<UIView>&)> find =
                    [&find](const std::shared_ptr<UIView>& view) -> std::shared_ptr<ZUNCommentButton> {
                    if (auto button = std::dynamic_pointer_cast<ZUNCommentButton>(view)) return button;
                    for (const auto& sub : view->subviews()) {
                        if (auto found = find(sub)) return found;
                    }
                    return nullptr;
                };
                if (page->isViewLoaded()) {
                    if (auto button = find(page->view())) button->setCommentCount(static_cast<std::uint64_t>(total));
                }
            }
        }
    }
    if (originVC() && !originActivityModels_.empty()) {
        for (const auto& origin : originActivityModels_) {
            if (origin && idForOperation_ && wallPhotoIdentifier(*origin) == idForOperation_) {
                origin->commentCount = total;
                break;
            }
        }
    }
}

void ZUNUploadsTableViewController::shareWithShareButton(const std::shared_ptr<ZUNActionButton>& button,
                                                         std::uint64_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button || index >= displayArray_.size()) return;
    auto host = std::dynamic_pointer_cast<UIViewController>(button->extendObject());
    const auto& model = displayArray_[index];
    if (!host || !model->shareData) return;
    ZUNShare::shareWebPageWithShareData(model->shareData, host);
}

NSInteger ZUNUploadsTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return section == wallInSection_ ? static_cast<NSInteger>(displayArray_.size()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNUploadsTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      NSIndexPath indexPath) {
    return displayCellForRow(tableView, indexPath);
}

CGFloat ZUNUploadsTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section != wallInSection_ || row >= displayArray_.size()) return 0;
    const auto& frame = displayArray_[row]->cellFrame;
    return frame ? frame->rowHeight() : 0;
}

std::shared_ptr<ZUNDisplayTableViewCell> ZUNUploadsTableViewController::displayCellForRow(UITableView& tableView,
                                                                                          NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNDisplayTableViewCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= displayArray_.size()) return cell;
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    cell->cellExpandBlock = [weak](const std::shared_ptr<ZUNDisplayTableViewCell>& expanded) {
        auto list = weak.lock();
        if (!list || !expanded) return;
        if (auto path = list->tableView()->indexPathForCell(*expanded)) {
            list->expandDisplayCell(static_cast<std::uint64_t>(path->row));
        }
    };
    cell->setBelongToVC(self<UIViewController>());
    cell->shareButton()->setExtendObject(shareVC());
    const Model model = displayArray_[row];
    std::weak_ptr<ZUNDisplayModel> weakModel = model;
    cell->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak, weakModel] {
        auto list = weak.lock();
        auto photo = weakModel.lock();
        if (list && photo && photo->user) gotoPersonAuthenticationWithUserInfo(list, photo->user);
    });
    cell->setSelfView(model);
    connectPendingButtons(cell);
    cell->likeButton()->setEnabled(model->activityStatus == ZUNDisplayWallStateRunning);
    cell->setRow(row);
    cell->showPictureDetailBlock = toDetailPageBlock;
    cell->shareBlock = [weak, weakModel](const std::shared_ptr<ZUNActionButton>& button) {
        auto list = weak.lock();
        auto photo = weakModel.lock();
        if (!list || !photo) return;
        if (auto now = list->rowOfModel(photo)) list->shareWithShareButton(button, *now);
    };
    std::weak_ptr<ZUNDisplayTableViewCell> weakCell = cell;
    cell->likeBlock = [weak, weakModel, weakCell] {
        auto list = weak.lock();
        auto photo = weakModel.lock();
        auto tapped = weakCell.lock();
        if (!list || !photo || !tapped) return;
        const auto now = list->rowOfModel(photo);
        if (!now) return;
        list->setPropertiesForOperation(photo);
        list->likeButtonDoAction(tapped->likeButton(),
                                 NSIndexPath::indexPathForRow(static_cast<NSInteger>(*now), list->wallInSection_),
                                 false);
    };
    cell->commentBlock = [weak, weakModel] {
        auto list = weak.lock();
        auto photo = weakModel.lock();
        if (!list || !photo) return;
        list->setPropertiesForOperation(photo);
        list->commentButtonClickAction();
    };
    return cell;
}

// ---- Pending photos ----

namespace {

std::optional<std::string> textIn(const Json& info, const char* key) {
    if (!info.is_object()) return std::nullopt;
    const auto found = info.find(key);
    if (found == info.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The photo cell a control of it sits in.
std::shared_ptr<ZUNDisplayTableViewCell> enclosingDisplayCell(std::shared_ptr<UIView> view) {
    while (view) {
        if (auto cell = std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(view)) return cell;
        view = view->superview();
    }
    return nullptr;
}

}  // namespace

void ZUNUploadsTableViewController::addNotificationObserver() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sendObservers_.empty()) return;
    // The stored uploads and the badge are shared state: the store's one
    // handler serves every list.
    ZUNDisplayWallUploadsDatabaseManager::listenForSendResults();
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    auto center = NSNotificationCenter::defaultCenter();
    sendObservers_.push_back(center->addObserverForName(ZUNSendPhotoOperation::kSuccessNotification, nullptr, nullptr,
                                                        [weak](const NSNotification& notification) {
                                                            if (auto list = weak.lock())
                                                                list->sendPhotoSuccess(notification.userInfo());
                                                        }));
    sendObservers_.push_back(center->addObserverForName(ZUNSendPhotoOperation::kFailedNotification, nullptr, nullptr,
                                                        [weak](const NSNotification& notification) {
                                                            if (auto list = weak.lock())
                                                                list->sendPhotoFailed(notification.userInfo());
                                                        }));
}

ZUNUploadsTableViewController::Model ZUNUploadsTableViewController::modelForSendingPhoto(
    const ZUNSendingPhotoRecord& record, std::uint64_t status) const {
    auto model = std::make_shared<ZUNDisplayModel>();
    model->pictureDescription = record.desc;
    model->sendingIdentifier = record.identifier;
    model->image = record.image;
    model->wallIdentifier = record.wallId;
    model->belongActivity = record.wallId;
    model->wallName = record.wallName;
    model->wallEndTime = record.wallEndTime;
    model->commentCount = 0;
    model->likeCount = 0;
    model->liked = false;
    const bool loggedIn = ZUNLoginManager::manager()->hasLogin();
    model->time = loggedIn ? static_cast<std::int64_t>(NSDate::date().timeIntervalSince1970()) : 0;
    auto me = loggedIn ? ZUNUserInfoManager::manager()->userInfo() : nullptr;
    if (me) model->user = std::make_shared<ZUNUserInfoModel>(*me);
    model->status = status;
    return calculateFrameOfTextViewAndCell(model);
}

ZUNUploadsTableViewController::Model ZUNUploadsTableViewController::firstSendingPhoto(
    const std::string& identifier) const {
    for (const auto& model : sendingPhotos_) {
        if (model && model->sendingIdentifier == identifier) return model;
    }
    return nullptr;
}

void ZUNUploadsTableViewController::sendPhotoSuccess(const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto identifier = textIn(userInfo, "identifier");
    const Model model = identifier ? firstSendingPhoto(*identifier) : nullptr;
    if (!model) return;
    model->identifier = userInfo.value("trueId", Json());
    model->picturePath = textIn(userInfo, "picUrl");
    const Json share = userInfo.value("shareData", Json());
    model->shareData = share.is_object() ? ZUNShareWebPageModel::modelWithDictionary(share) : nullptr;
    const Json end = userInfo.value("wall_end_time", Json());
    if (end.is_number()) model->wallEndTime = JsonNumber::integerValue(end);
    if (auto name = textIn(userInfo, "wall_name")) model->wallName = std::move(name);
    model->status = ZUNDisplayPhotoSendStateSent;
    model->addTimeInfos();
    sendingPhotos_.erase(std::find(sendingPhotos_.begin(), sendingPhotos_.end(), model));
    ++startCount_;
    actionsAfterSendSuccess(model);
}

void ZUNUploadsTableViewController::sendPhotoFailed(const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    // The upload badge follows the store (its own observer raises it while
    // the user has a stored photo to resend), not this list.
    const auto identifier = textIn(userInfo, "identifier");
    const Model model = identifier ? firstSendingPhoto(*identifier) : nullptr;
    if (!model) return;
    model->timeString = ZUNDateManager::manager()->serverTimeToDetailDisplayString(model->time, true);
    model->status = ZUNDisplayPhotoSendStateFailed;
    actionsAfterSendFail(model);
}

void ZUNUploadsTableViewController::resend(const std::shared_ptr<UIView>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = enclosingDisplayCell(sender);
    const Model photo = cell ? cell->model() : nullptr;
    if (!photo || !photo->sendingIdentifier || photo->status != ZUNDisplayPhotoSendStateFailed) return;
    if (!ZUNDisplayWallPendingPhotos::resend(*photo)) return;
    const Model model = firstSendingPhoto(*photo->sendingIdentifier);
    if (!model) return;
    model->status = ZUNDisplayPhotoSendStateSending;
    model->timeString = ZUNDateManager::manager()->serverTimeToDetailDisplayString(model->time, true);
    cell->refreshFinishBlock = nullptr;
    cell->refreshWhenSuccessOrFail(model);
}

void ZUNUploadsTableViewController::cancel(const std::shared_ptr<UIView>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = enclosingDisplayCell(sender);
    const Model photo = cell ? cell->model() : nullptr;
    if (!photo || !photo->sendingIdentifier) return;
    const std::string identifier = *photo->sendingIdentifier;
    // Only a failed photo can be dropped; one being sent stays.
    Models dropped;
    std::erase_if(sendingPhotos_, [&](const Model& model) {
        const bool drop =
            model && model->status == ZUNDisplayPhotoSendStateFailed && model->sendingIdentifier == identifier;
        if (drop) dropped.push_back(model);
        return drop;
    });
    for (const auto& model : dropped) {
        ZUNAppEventLog::storeWrite(ZUNDisplayWallUploadsDatabaseManager::dropFailedUpload(
                                       identifier, model->wallIdentifier.value_or(std::string())),
                                   "wall photo sends", "dropped send not removed");
    }
    if (dropped.empty()) return;
    for (std::size_t i = 0; i < displayArray_.size();) {
        if (displayArray_[i] && displayArray_[i]->sendingIdentifier == identifier) {
            displayArray_.erase(displayArray_.begin() + static_cast<std::ptrdiff_t>(i));
            cancelActions(i);
        } else {
            ++i;
        }
    }
}

void ZUNUploadsTableViewController::connectPendingButtons(const std::shared_ptr<ZUNDisplayTableViewCell>& cell) {
    if (!cell) return;
    const auto& model = cell->model();
    if (!model || (model->status != ZUNDisplayPhotoSendStateSending && model->status != ZUNDisplayPhotoSendStateFailed))
        return;
    std::weak_ptr<ZUNUploadsTableViewController> weak = self<ZUNUploadsTableViewController>();
    auto target = self<ZUNUploadsTableViewController>();
    if (cell->resendButton() && cell->resendButton()->allTargets().empty()) {
        cell->resendButton()->addTarget(target, bindWeak(weak, &ZUNUploadsTableViewController::resend),
                                        UIControlEventTouchUpInside, "resend:");
    }
    if (cell->cancelButton() && cell->cancelButton()->allTargets().empty()) {
        cell->cancelButton()->addTarget(target, bindWeak(weak, &ZUNUploadsTableViewController::cancel),
                                        UIControlEventTouchUpInside, "cancel:");
    }
}
