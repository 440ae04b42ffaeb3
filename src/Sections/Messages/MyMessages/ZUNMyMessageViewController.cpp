#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Messages/Lists/ZUNMessageListModes.h"
#include "Sections/Messages/Lists/ZUNMessageListPager.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageTableViewCell.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Support/RichText/RichTextLayout.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

const ZUNMessageReadVersion& myMessageReadVersion() {
    static const ZUNMessageReadVersion version("ZUNMyMessageVersion");
    return version;
}

bool myMessageFunctionOffered() {
    auto model = ZUNStartupModel::currentModel();
    return model && model->isItemAvaliable("我的消息");
}

const Json& myMessageAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    static const Json none;
    return response ? response->responseObject() : none;
}

std::vector<std::shared_ptr<ZUNMyMessageModel>> myMessageModels(const Json& items) {
    auto models = ZUNMyMessageModel::modelsFromJSONArray(items);
    return models ? *models : std::vector<std::shared_ptr<ZUNMyMessageModel>>{};
}

// The HUD's reply results wait for the composer to close.
constexpr std::int64_t kReplyResultDelay = 600 * 1000 * 1000;

}  // namespace

void ZUNMyMessageViewController::checkNewMessage(CheckCompletion completion, bool updateDatabase) {
    ZUN_ASSERT_MAIN_THREAD();
    auto finish = std::make_shared<CheckCompletion>([completion = std::move(completion)](bool hasNew) {
        if (ZUNMySpaceBadgeManager::manager()->messageBadge() > 0) {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNMyMessageViewControllerNewMessageNotification);
        }
        if (completion) completion(hasNew);
    });
    auto badges = ZUNMySpaceBadgeManager::manager();
    if (!myMessageFunctionOffered()) {
        badges->setMessageBadge(0);
        (*finish)(false);
        return;
    }
    if (!updateDatabase && ZUNMySpaceDataBase::hasNewMessage()) {
        badges->setMessageBadge(1);
        (*finish)(true);
        return;
    }
    ZUNHTTPInterfaceManager::manager()->myMessageWithStart(
        -1, std::numeric_limits<NSInteger>::max(), getLocalVersion(),
        [finish](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json& answer = myMessageAnswer(response);
            auto badges = ZUNMySpaceBadgeManager::manager();
            const auto version = ZUNMessageList::versionOf(answer);
            const bool seen = version && getLocalVersion() && isSameVersion(*version);
            if (!version || seen || ZUNMessageList::itemsOf(answer).empty()) {
                badges->setMessageBadge(0);
                (*finish)(false);
                return;
            }
            updateDataBase(answer);
            badges->setMessageBadge(1);
            (*finish)(true);
        },
        // A failed request says nothing about new messages: the badge stays.
        [finish](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { (*finish)(false); });
}

std::string ZUNMyMessageViewController::localVersionKey() {
    return myMessageReadVersion().localVersionKey();
}

std::optional<std::string> ZUNMyMessageViewController::getLocalVersion() {
    return myMessageReadVersion().getLocalVersion();
}

void ZUNMyMessageViewController::setLocalVersion(const std::string& version) {
    myMessageReadVersion().setLocalVersion(version);
}

void ZUNMyMessageViewController::removeLocalVersion() {
    myMessageReadVersion().removeLocalVersion();
}

bool ZUNMyMessageViewController::isSameVersion(const std::string& version) {
    return myMessageReadVersion().isSameVersion(version);
}

void ZUNMyMessageViewController::updateDataBase(const Json& answer) {
    ZUNAppEventLog::storeWrite(ZUNMySpaceDataBase::saveMyMessage(answer), "my messages", "answer not kept");
}

std::optional<Json> ZUNMyMessageViewController::readDataFromLocal() {
    return ZUNMySpaceDataBase::allMyMessage();
}

void ZUNMyMessageViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMyMessageViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMyMessageViewController>();
                                      });
}

ZUNMyMessageViewController::ZUNMyMessageViewController()
    : pager_(std::make_shared<ZUNMessageListPager>(myMessageReadVersion())) {
    setAutomaticallyAdjustsScrollViewInsets(false);
    setupPager();
}

// The list's rows and requests for the pager. The pager lives only as long as
// the screen: its hooks may use the screen.
void ZUNMyMessageViewController::setupPager() {
    auto& hooks = pager_->hooks;
    hooks.request = [](NSInteger start, NSInteger span, const std::optional<std::string>& version,
                       std::function<void(const Json&)> answered, std::function<void()> failed) {
        ZUNHTTPInterfaceManager::manager()->myMessageWithStart(
            start, span, version,
            [answered](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                answered(myMessageAnswer(response));
            },
            failed ? ZUNHTTPInterfaceManager::Failure(
                         [failed](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { failed(); })
                   : nullptr);
    };
    hooks.appendRows = [this](const Json& items) {
        const auto models = myMessageModels(items);
        addDataSource(models);
        return models.size();
    };
    hooks.insertRowsAtTop = [this](const Json& items) {
        const auto models = myMessageModels(items);
        if (models.empty()) return std::size_t{0};
        std::vector<NSIndexPath> rows;
        for (std::size_t index = 0; index < models.size(); ++index) {
            const auto& model = models[index];
            const auto layout = textLayoutForModel(*model);
            const auto at = static_cast<std::ptrdiff_t>(index);
            dataSource_.insert(dataSource_.begin() + at, model);
            textLayoutCache_.insert(textLayoutCache_.begin() + at, layout);
            heightCache_.insert(
                heightCache_.begin() + at,
                static_cast<float>(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(layout, model.get())));
            rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(index), 0));
        }
        tableView_->beginUpdates();
        tableView_->insertRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
        tableView_->endUpdates();
        return models.size();
    };
    hooks.rowCount = [this] { return dataSource_.size(); };
    hooks.markedRead = [] {
        ZUNMySpaceDataBase::removeAllMyMessage();
        ZUNMySpaceBadgeManager::manager()->setMessageBadge(0);
    };
}

const std::optional<std::string>& ZUNMyMessageViewController::targetVersion() const {
    return pager_->targetVersion();
}

bool ZUNMyMessageViewController::isAppearing() const {
    return pager_->isAppearing();
}

const std::shared_ptr<UIView>& ZUNMyMessageViewController::buttonFooter() const {
    return pager_->buttonFooter();
}

ZUNMyMessageViewController::~ZUNMyMessageViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMyMessageViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    dataSource_.clear();
    setupLoadingView();
    setupTableView();
    setupInputCommentViewController();
    loadData();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNMyMessageViewController>(),
                                                       &ZUNMyMessageViewController::newMessegeNotification,
                                                       ZUNMyMessageViewControllerNewMessageNotification);
}

void ZUNMyMessageViewController::setupLoadingView() {
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNMyMessageViewController>()));
}

void ZUNMyMessageViewController::setupTableView() {
    const auto self = this->self<ZUNMyMessageViewController>();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->touchesShouldBeCancelledInControl = true;
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    view()->addSubview(tableView_);
    const auto root = view();
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
    ZUNMyMessageTableViewCell::registerIn(*tableView_, kCellIdentifier);
    pager_->attach(tableView_, loadingView_,
                   ZUNSystemNotificationStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight());
}

void ZUNMyMessageViewController::setupInputCommentViewController() {
    auto input = ZUNInputCommentViewController::create();
    input->setHideAutomatically(true);
    input->checkLastReplyFailure = true;
    addChildViewController(input);
    view()->addSubview(input->view());
    input->didMoveToParentViewController(self<ZUNMyMessageViewController>());
    std::weak_ptr<ZUNMyMessageViewController> weak = self<ZUNMyMessageViewController>();
    input->willUploadBlock = bindWeak(weak, &ZUNMyMessageViewController::configUploader);
    inputCommentViewController_ = input;
}

void ZUNMyMessageViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (inputViewLayoutInitialized_ || !inputCommentViewController_) return;
    inputViewLayoutInitialized_ = true;
    const CGRect bounds = view()->bounds();
    const CGFloat height = ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentTextFieldMinimumHeight();
    inputCommentViewController_->view()->setFrame(
        CGRectMake(0, bounds.size.height - height, bounds.size.width, height));
}

void ZUNMyMessageViewController::configUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    if (!uploader) return;
    uploader->saveToDatabaseWhenFailure = true;
    uploader->shouldReportKnownFailure = true;
    uploader->failure = [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
        // A refusal with HTTP 200 is shown by the uploader with the server's words.
        if (ZUNCommentModelUploader::isKnownFailure(response)) return;
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kReplyResultDelay), dispatch_get_main_queue(),
                       [] { ZUNProgressHUD::showErrorWithStatus(std::string("回复失败")); });
    };
    uploader->success = [](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kReplyResultDelay), dispatch_get_main_queue(),
                       [] { ZUNProgressHUD::showSuccessWithStatus(std::string("回复成功")); });
    };
}

void ZUNMyMessageViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    pager_->appeared();
}

void ZUNMyMessageViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidDisappear(animated);
    pager_->disappeared();
}

void ZUNMyMessageViewController::deleteLocal() {
    ZUNMySpaceDataBase::removeAllMyMessage();
}

void ZUNMyMessageViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    // Stored unseen messages show without a request.
    if (const auto stored = readDataFromLocal()) {
        if (pager_->showFirstPage(ZUNMessageList::itemsOf(*stored), ZUNMessageList::versionOf(*stored)) > 0) {
            deleteLocal();
            return;
        }
    }
    pager_->loadFirstPage();
}

void ZUNMyMessageViewController::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto stored = readDataFromLocal()) {
        const Json items = ZUNMessageList::itemsOf(*stored);
        if (!items.empty()) {
            const auto version = ZUNMessageList::versionOf(*stored);
            if (!targetVersion() || version != targetVersion()) {
                insertDataSource(items, version);
                deleteLocal();
            }
            return;
        }
    }
    pager_->update();
}

void ZUNMyMessageViewController::loadMoreData() {
    pager_->loadMore();
}

ZUNMyMessageViewController::TextLayout ZUNMyMessageViewController::textLayoutForModel(const ZUNMyMessageModel& model) {
    const auto text = ZUNMyMessageTableViewCell::titleText(model);
    if (!text) return nullptr;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width -
                          2 * ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    return ZUNMyMessageTableViewCell::layoutForText(text, width, 0);
}

void ZUNMyMessageViewController::addDataSource(const std::vector<std::shared_ptr<ZUNMyMessageModel>>& models) {
    for (const auto& model : models) {
        const auto layout = textLayoutForModel(*model);
        dataSource_.push_back(model);
        textLayoutCache_.push_back(layout);
        heightCache_.push_back(
            static_cast<float>(ZUNMyMessageTableViewCell::cellHeightWithTextLayout(layout, model.get())));
    }
}

void ZUNMyMessageViewController::insertDataSource(const Json& items, const std::optional<std::string>& version) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool wasEmpty = dataSource_.empty();
    pager_->insertAtTop(items, version);
    // What was new into an empty list shows alone, the button leading to the rest.
    if (wasEmpty && !dataSource_.empty()) pager_->setNewMessage();
}

void ZUNMyMessageViewController::lookupPreviousMessages() {
    pager_->lookupPreviousMessages();
}

void ZUNMyMessageViewController::newMessegeNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNMySpaceBadgeManager::manager()->messageBadge() > 0) updateData();
}

void ZUNMyMessageViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

std::optional<std::size_t> ZUNMyMessageViewController::rowOfModel(
    const std::shared_ptr<ZUNMyMessageModel>& model) const {
    const auto found = std::find(dataSource_.begin(), dataSource_.end(), model);
    if (!model || found == dataSource_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - dataSource_.begin());
}

std::shared_ptr<ZUNMyMessageModel> ZUNMyMessageViewController::myMessageModelAtIndexPath(NSIndexPath indexPath) const {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return indexPath.row >= 0 && row < dataSource_.size() ? dataSource_[row] : nullptr;
}

ZUNMyMessageViewController::TextLayout ZUNMyMessageViewController::textLayoutForIndexPath(NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < textLayoutCache_.size()) return textLayoutCache_[row];
    const auto model = myMessageModelAtIndexPath(indexPath);
    if (!model) return nullptr;
    const auto layout = textLayoutForModel(*model);
    textLayoutCache_.resize(row, nullptr);
    textLayoutCache_.push_back(layout);
    return layout;
}

std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>
ZUNMyMessageViewController::imageUploaderDisplayControllersForCell(
    const std::shared_ptr<ZUNMyMessageTableViewCell>& cell) {
    auto& controller = imageUploaderDisplayControllers_[cell.get()];
    if (!controller) {
        controller = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
            self<ZUNMyMessageViewController>(), cell->imagesCollectionView());
    }
    return controller;
}

void ZUNMyMessageViewController::pushVC(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = myMessageModelAtIndexPath(indexPath);
    if (!model || !model->entry.is_object()) return;
    const auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(model->entry);
    const auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

void ZUNMyMessageViewController::replyCommentWithCell(const std::shared_ptr<UITableViewCell>& cell) {
    if (!cell || !inputCommentViewController_) return;
    const CGRect rect = cell->convertRect(cell->bounds(), tableView_);
    inputCommentViewController_->commentWithBuddyScrollView(tableView_, rect);
}

NSInteger ZUNMyMessageViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

std::shared_ptr<UITableViewCell> ZUNMyMessageViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNMyMessageTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const auto model = myMessageModelAtIndexPath(indexPath);
    if (!cell || !model) return cell;
    auto display = imageUploaderDisplayControllersForCell(cell);
    display->presentImageWithImageZoomTransition = !model->imagesPortrait;
    std::vector<std::string> urls;
    if (model->images.is_array()) {
        for (const auto& image : model->images) {
            if (image.is_string()) urls.push_back(image.get<std::string>());
        }
    }
    display->setImageUploadersWithURLStrings(urls);
    cell->updateInfo(model, textLayoutForIndexPath(indexPath));
    std::weak_ptr<ZUNMyMessageViewController> weak = self<ZUNMyMessageViewController>();
    std::weak_ptr<ZUNMyMessageTableViewCell> weakCell = cell;
    std::weak_ptr<ZUNMyMessageModel> weakModel = model;
    cell->touchAction = [weak, weakCell, weakModel](const std::shared_ptr<UIButton>&) {
        auto screen = weak.lock();
        auto owner = weakCell.lock();
        if (!screen || !owner || owner->isEditing()) return;
        if (const auto row = screen->rowOfModel(weakModel.lock())) {
            screen->pushVC(NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), 0));
        }
    };
    cell->touchHeader = [weak, weakCell, weakModel] {
        auto screen = weak.lock();
        auto owner = weakCell.lock();
        auto shown = weakModel.lock();
        if (!screen || !owner || !shown || owner->isEditing()) return;
        if (shown->whoId && !shown->whoId->empty()) gotoUserHomePageWithUid(screen, *shown->whoId);
    };
    return cell;
}

CGFloat ZUNMyMessageViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < heightCache_.size()) return heightCache_[row];
    const auto model = myMessageModelAtIndexPath(indexPath);
    const auto height = static_cast<float>(
        ZUNMyMessageTableViewCell::cellHeightWithTextLayout(textLayoutForIndexPath(indexPath), model.get()));
    heightCache_.resize(row, 0);
    heightCache_.push_back(height);
    return height;
}

bool ZUNMyMessageViewController::canEditRowAtIndexPath(UITableView&, NSIndexPath) {
    return true;
}

UITableViewCellEditingStyle ZUNMyMessageViewController::editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
    return UITableViewCellEditingStyleDelete;
}

std::optional<std::string> ZUNMyMessageViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
                                                                                                         NSIndexPath) {
    return std::string(ZUNMessageList::kDeleteTitle);
}

void ZUNMyMessageViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style,
                                                    NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = myMessageModelAtIndexPath(indexPath);
    if (style != UITableViewCellEditingStyleDelete || !model) return;
    ZUNProgressHUD::showWithStatus("删除我的消息");
    std::weak_ptr<ZUNMyMessageViewController> weak = self<ZUNMyMessageViewController>();
    std::weak_ptr<ZUNMyMessageModel> weakModel = model;
    ZUNHTTPInterfaceManager::manager()->deleteMyMessageWithId(
        model->identify.value_or(std::string()),
        [weak, weakModel](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            ZUNProgressHUD::dismiss();
            auto screen = weak.lock();
            if (!screen) return;
            const auto row = screen->rowOfModel(weakModel.lock());
            if (!row) return;
            const auto at = static_cast<std::ptrdiff_t>(*row);
            screen->dataSource_.erase(screen->dataSource_.begin() + at);
            if (*row < screen->heightCache_.size()) screen->heightCache_.erase(screen->heightCache_.begin() + at);
            if (*row < screen->textLayoutCache_.size()) {
                screen->textLayoutCache_.erase(screen->textLayoutCache_.begin() + at);
            }
            screen->tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), 0)},
                                                       UITableViewRowAnimationNone);
            screen->pager_->rowsDeleted();
        },
        [weak, weakModel](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto screen = weak.lock();
            if (screen) {
                if (const auto row = screen->rowOfModel(weakModel.lock())) {
                    screen->tableView_->reloadRowsAtIndexPaths(
                        {NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), 0)}, UITableViewRowAnimationNone);
                }
            }
            ZUNProgressHUD::showErrorWithStatus(failure ? failure->message() : std::nullopt);
        });
}

void ZUNMyMessageViewController::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    imageUploaderDisplayControllers_.erase(&cell);
}

void ZUNMyMessageViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = myMessageModelAtIndexPath(indexPath);
    const auto& replyable = ZUNMyMessageTableViewCell::behaviorsOfSelectionStyle();
    const bool canReply =
        model && model->behavior && std::find(replyable.begin(), replyable.end(), *model->behavior) != replyable.end();
    const Json& info = model ? model->commentInfo : Json();
    const auto text = [&info](const char* key) -> std::optional<std::string> {
        if (!info.is_object()) return std::nullopt;
        const auto found = info.find(key);
        if (found == info.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    const auto type = text("type");
    const auto target = text("target_id");
    const auto commentId = text("_id");
    if (canReply && type && target && commentId && inputCommentViewController_) {
        auto comment = std::make_shared<ZUNCommentModel>();
        comment->identifier = commentId;
        comment->user = std::make_shared<ZUNUserInfoModel>();
        comment->user->nickname = model->who;
        inputCommentViewController_->setObjId(*target, *type, std::nullopt);
        inputCommentViewController_->setTargetCommentModelToReply(comment, nullptr);
        replyCommentWithCell(tableView.cellForRowAtIndexPath(indexPath));
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZUNMyMessageViewController::scrollViewDidScroll(UIScrollView&) {
    pager_->markAsReadIfAtTop();
}
