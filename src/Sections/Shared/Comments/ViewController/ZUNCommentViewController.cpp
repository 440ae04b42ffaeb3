#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationControllerHideShowBarDuration.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerRegularDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::map<ZUNCommentAreaKind, ZUNCommentViewController::DataManagerMaker>& dataManagerMakers() {
    static std::map<ZUNCommentAreaKind, ZUNCommentViewController::DataManagerMaker> makers = {
        {ZUNCommentAreaKind::Regular, [] { return std::make_shared<ZUNCommentViewControllerRegularDataManager>(); }},
    };
    return makers;
}

const char* kindName(ZUNCommentAreaKind kind) {
    switch (kind) {
        case ZUNCommentAreaKind::Regular:
            return "comments";
        case ZUNCommentAreaKind::PKArticle:
            return "two-sided article comments";
        case ZUNCommentAreaKind::ForumPost:
            return "forum post comments";
    }
    return "comments";
}

CGFloat minimumInputHeight() {
    const auto& sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    const UIEdgeInsets insets = sheet->inputCommentTextFieldEdgeInsets();
    return sheet->inputCommentTextFieldMinimumHeight() + insets.top + insets.bottom;
}

}  // namespace

void ZUNCommentViewController::setDataManagerMaker(ZUNCommentAreaKind kind, DataManagerMaker maker) {
    ZUN_ASSERT_MAIN_THREAD();
    if (maker) {
        dataManagerMakers()[kind] = std::move(maker);
    } else {
        dataManagerMakers().erase(kind);
    }
}

bool ZUNCommentViewController::hasDataManagerMaker(ZUNCommentAreaKind kind) {
    return dataManagerMakers().count(kind) != 0;
}

ZUNCommentViewController::ZUNCommentViewController() = default;
ZUNCommentViewController::~ZUNCommentViewController() = default;

// MARK: Set-up

bool ZUNCommentViewController::setObjId(const std::string& objId, const std::string& type) {
    return setupWithKind(ZUNCommentAreaKind::Regular, objId, type);
}

bool ZUNCommentViewController::setPKArticleId(const std::string& articleId) {
    return setupWithKind(ZUNCommentAreaKind::PKArticle, articleId, kPKArticleType);
}

bool ZUNCommentViewController::setupWithKind(ZUNCommentAreaKind kind, const std::string& objId,
                                             const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (objId.empty() || type.empty()) return false;
    auto it = dataManagerMakers().find(kind);
    auto manager = it != dataManagerMakers().end() && it->second ? it->second() : nullptr;
    if (!manager) {
        showNotAvailable(kind);
        return false;
    }
    manager->objId = objId;
    manager->type = type;
    return setDataManager(manager);
}

bool ZUNCommentViewController::setDataManager(const std::shared_ptr<ZUNCommentViewControllerDataManager>& manager) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!manager) return false;
    unavailableKind_.reset();
    dataManager_ = manager;
    setupUI();
    return true;
}

void ZUNCommentViewController::showNotAvailable(ZUNCommentAreaKind kind) {
    unavailableKind_ = kind;
    const std::string what = std::string("not available: ") + kindName(kind);
    ZUNAppEventLog::shared().notAvailable("comments", "comment list", kindName(kind));
    ZUNProgressHUD::showErrorWithStatus(what);
    if (!commentTableViewController_) return;
    auto label =
        std::make_shared<UILabel>(CGRectMake(0, 0, PlatformDevice::screenBounds().size.width, minimumInputHeight()));
    label->setText(what);
    label->setTextAlignment(NSTextAlignmentCenter);
    commentTableViewController_->setCommentTitleView(label);
    commentTableViewController_->setShowCommentTitle(true);
}

void ZUNCommentViewController::setupUI() {
    if (!isViewLoaded() || !componentsCreated_ || !dataManager_) return;
    auto manager = dataManager_;
    manager->setTableViewController(commentTableViewController_);
    manager->setInputCommentViewController(inputCommentViewController_);
    commentTableViewController_->setDataManager(manager);
    commentTableViewController_->setShowCommentTitle(!standalone_);
    commentTableViewController_->setSuppressUpdatingEmptyIndicator(true);
    std::weak_ptr<ZUNCommentViewController> weak = self<ZUNCommentViewController>();
    manager->totalCommentCountChangedBlock = [weak] {
        auto area = weak.lock();
        if (area && area->totalCommentCountChangedBlock) area->totalCommentCountChangedBlock();
    };
    std::weak_ptr<ZUNCommentViewControllerDataManager> weakManager = manager;
    manager->setupWithCompletion([weak, weakManager] {
        auto area = weak.lock();
        auto finished = weakManager.lock();
        if (area && finished) area->setupFinished(finished);
    });
    manager->totalCommentCountDidChanged();
}

void ZUNCommentViewController::setupFinished(const std::shared_ptr<ZUNCommentViewControllerDataManager>& manager) {
    // A later set-up replaced this manager: its list is not shown.
    if (manager != dataManager_) return;
    commentTableViewController_->setSuppressUpdatingEmptyIndicator(false);
    manager->setupLoadingMore();
    auto area = self<ZUNCommentViewController>();
    const auto delay = static_cast<std::int64_t>((UINavigationControllerHideShowBarDuration + 0.2) * 1e9);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_main_queue(),
                   [area] { area->commentIfNeeded(); });
}

// MARK: Views

void ZUNCommentViewController::loadView() {
    setView(std::make_shared<ZUNNextResponderDelegatedView>(PlatformDevice::screenBounds()));
}

void ZUNCommentViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setupUI();
    setTitle(std::string(kTitle));
}

void ZUNCommentViewController::createComponents() {
    targetCommentModelSection_.reset();
    createCommentTableViewController();
    createInputViewController();
    componentsCreated_ = true;
    if (unavailableKind_) showNotAvailable(*unavailableKind_);
}

void ZUNCommentViewController::createCommentTableViewController() {
    auto table = std::make_shared<ZUNCommentTableViewController>();
    table->setAutomaticallyAdjustsScrollViewInsets(false);
    addChildViewController(table);
    view()->addSubview(table->view());
    table->didMoveToParentViewController(self<ZUNCommentViewController>());
    const CGFloat bottom = minimumInputHeight();
    ConstraintBuilder::make(table->view(), [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(view());
        make.bottom().equalTo(view()).offset(-bottom);
    });
    std::weak_ptr<ZUNCommentViewController> weak = self<ZUNCommentViewController>();
    table->touchEmptyIndicatorBlock = [weak] {
        auto area = weak.lock();
        if (!area) return;
        area->inputCommentViewController_->setTargetCommentModelToReply(nullptr, nullptr);
        area->targetCommentModelSection_.reset();
        area->replyComment();
    };
    table->replyComment = [weak](const std::shared_ptr<ZUNCommentModel>& comment,
                                 const std::shared_ptr<NSObject>& reference, NSInteger section) {
        auto area = weak.lock();
        if (!area || !area->commentTableViewController_) return;
        const auto& sections = area->commentTableViewController_->allData();
        if (section < 0 || section >= static_cast<NSInteger>(sections.size())) return;
        area->replyToComment(comment, reference, sections[static_cast<size_t>(section)]->name);
    };
    table->deleteCommentBlock = bindWeak(weak, &ZUNCommentViewController::deleteComment);
    table->commentModelUploadedBlock = [weak](const std::shared_ptr<ZUNCommentModel>& comment) {
        auto area = weak.lock();
        if (area && area->commentModelUploadedBlock) area->commentModelUploadedBlock(comment);
    };
    table->commentLikedChangedBlock = [weak](const std::shared_ptr<ZUNCommentModel>& comment) {
        auto area = weak.lock();
        if (area && area->dataManager_) area->dataManager_->commentDidChangeLiked(comment);
    };
    table->setShowCommentTitle(!standalone_);
    table->setPresentImageWithImageZoomTransition(presentImageWithImageZoomTransition_);
    commentTableViewController_ = table;
}

void ZUNCommentViewController::createInputViewController() {
    auto input = ZUNInputCommentViewController::create();
    addChildViewController(input);
    view()->addSubview(input->view());
    input->didMoveToParentViewController(self<ZUNCommentViewController>());
    std::weak_ptr<ZUNCommentViewController> weak = self<ZUNCommentViewController>();
    input->willUploadBlock = [weak](const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
        auto area = weak.lock();
        if (!area) return;
        area->sendComment(uploader);
        if (area->commentModelWillBeUploadedBlock) area->commentModelWillBeUploadedBlock(uploader);
    };
    input->inputTextViewHeightChangedBlock = [weak](bool, CGFloat height) {
        if (auto area = weak.lock()) area->inputHeightChanged(height);
    };
    inputCommentViewController_ = input;
}

void ZUNCommentViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (inputCommentViewLayouted_ || !inputCommentViewController_) return;
    const CGRect bounds = view()->bounds();
    auto input = inputCommentViewController_->view();
    const CGFloat minimum = minimumInputHeight();
    input->setFrame(CGRectMake(0, bounds.size.height - minimum, bounds.size.width, minimum));
    input->layoutIfNeeded();
    const CGFloat proper = inputCommentViewController_->properHeight();
    input->setFrame(CGRectMake(0, bounds.size.height - proper, bounds.size.width, proper));
    input->layoutIfNeeded();
    inputCommentViewLayouted_ = true;
}

void ZUNCommentViewController::inputHeightChanged(CGFloat height) {
    if (!inputCommentViewLayouted_ || !commentTableViewController_) return;
    ConstraintBuilder::update(commentTableViewController_->view(),
                              [&](ConstraintMaker& make) { make.bottom().equalTo(view()).offset(-height); });
    view()->layoutIfNeeded();
}

std::optional<bool> ZUNCommentViewController::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (inputCommentViewController_ && inputCommentViewController_->isViewLoaded()) {
        auto input = inputCommentViewController_->view();
        if (input->pointInside(view()->convertPoint(point, input), event)) return true;
    }
    return CGRectContainsPoint(view()->bounds(), point);
}

// MARK: Forwarded

std::shared_ptr<UITableView> ZUNCommentViewController::commentTableView() const {
    return commentTableViewController_ ? commentTableViewController_->tableView() : nullptr;
}

std::shared_ptr<UIView> ZUNCommentViewController::inputCommentView() const {
    return inputCommentViewController_ ? inputCommentViewController_->view() : nullptr;
}

std::uint64_t ZUNCommentViewController::totalCommentCount() const {
    return dataManager_ ? dataManager_->totalCommentCount() : 0;
}

void ZUNCommentViewController::setPresentImageWithImageZoomTransition(bool zoom) {
    presentImageWithImageZoomTransition_ = zoom;
    if (commentTableViewController_) commentTableViewController_->setPresentImageWithImageZoomTransition(zoom);
}

void ZUNCommentViewController::setStandalone(bool standalone) {
    standalone_ = standalone;
    if (commentTableViewController_) commentTableViewController_->setShowCommentTitle(!standalone);
}

void ZUNCommentViewController::setContentTableViewHeader(const std::shared_ptr<UIView>& header) {
    view();  // the table exists from here on
    commentTableViewController_->setContentTableHeaderView(header);
}

bool ZUNCommentViewController::canSendImage() const {
    return inputCommentViewController_ ? inputCommentViewController_->canSendImage() : true;
}

void ZUNCommentViewController::setCanSendImage(bool canSend) {
    view();
    inputCommentViewController_->setCanSendImage(canSend);
}

void ZUNCommentViewController::setTagIfNotChangedByUser(const std::optional<std::string>& tag) {
    view();
    inputCommentViewController_->setTagIfNotChangedByUser(tag);
}

void ZUNCommentViewController::commentForPKWithTag(const std::optional<std::string>& tag) {
    if (!dataManager_ || dataManager_->type != kPKArticleType) return;
    inputCommentViewController_->setObjId(dataManager_->objId.value_or(""), kPKArticleType, tag);
    inputCommentViewController_->setTargetCommentModelToReply(nullptr, nullptr);
    inputCommentViewController_->comment();
}

// MARK: Sending, replying, deleting

void ZUNCommentViewController::sendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uploader) return;
    uploader->shouldReportKnownFailure = true;
    if (dataManager_) dataManager_->willSendComment(uploader);
    targetCommentModelSection_.reset();
}

void ZUNCommentViewController::replyToComment(const std::shared_ptr<ZUNCommentModel>& comment,
                                              const std::shared_ptr<NSObject>& reference, const std::string& section) {
    if (!comment) return;
    view();
    inputCommentViewController_->setTargetCommentModelToReply(comment, reference);
    targetCommentModelSection_ = section;
    replyComment();
}

void ZUNCommentViewController::replyComment() {
    ZUN_ASSERT_MAIN_THREAD();
    auto input = inputCommentViewController_;
    if (!input) return;
    if (input->targetCommentModelToReply() && targetCommentModelSection_ && commentTableViewController_) {
        auto reference = input->targetReferenceCommentModelOrUploader();
        if (!reference) reference = input->targetCommentModelToReply();
        auto path = commentTableViewController_->indexPathForData(reference, *targetCommentModelSection_);
        auto table = commentTableViewController_->tableView();
        if (path && table) {
            input->commentWithBuddyScrollView(table, table->rectForRowAtIndexPath(*path));
            return;
        }
    }
    input->comment();
}

void ZUNCommentViewController::commentIfNeeded() {
    if (!ZUNLoginManager::manager()->hasLogin() || !standalone_ || !commentTableViewController_) return;
    if (commentTableViewController_->needToShowEmptyIndicator()) inputCommentViewController_->comment();
}

bool ZUNCommentViewController::isOwnComment(const std::shared_ptr<ZUNCommentModel>& comment) const {
    auto me = ZUNUserInfoManager::manager()->userInfo();
    if (!comment || !comment->user || !me || !me->userId) return false;
    return comment->user->userId == me->userId;
}

void ZUNCommentViewController::deleteComment(const std::shared_ptr<ZUNCommentModel>& comment) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!comment || !comment->identifier || !dataManager_ || !commentTableViewController_) return;
    const std::string identifier = *comment->identifier;
    // The rows stay until the server has deleted the comment: a refused or
    // failed deletion changes nothing in the list and says why.
    std::weak_ptr<ZUNCommentViewController> weak = self<ZUNCommentViewController>();
    std::weak_ptr<ZUNCommentViewControllerDataManager> weakManager = dataManager_;
    ZUNHTTPInterfaceManager::manager()->deleteCommentWithObjectId(
        dataManager_->objId.value_or(""), dataManager_->type.value_or(""), identifier,
        [weak, weakManager, comment, identifier](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& answer) {
            auto area = weak.lock();
            auto manager = weakManager.lock();
            // Only from the list it was asked in: a later set-up has a list of its own.
            if (area && manager && area->dataManager_ == manager) area->commentDeleted(comment);
            const Json count = answer ? answer->objectForKey("count") : Json();
            if (manager) manager->setTotalCommentCount(JsonNumber::count(count));
            if (area && area->commentModelDeletedBlock) area->commentModelDeletedBlock(comment);
            NSNotificationCenter::defaultCenter()->postNotificationName(
                kHandleRecordSuccessNotification, nullptr,
                Json{{"ZUNHandleRecordActionKey", "ZUNHandleRecordActionDelete"},
                     {"ZUNHandleRecordActionIdentify", identifier}});
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            // The server's refusal says why; a transport failure gets the plain text.
            const auto message = ZUNCommentModelUploader::isKnownFailure(failure) ? failure->message() : std::nullopt;
            ZUNProgressHUD::showErrorWithStatus(message && !message->empty() ? *message : std::string("删除失败"));
        });
}

void ZUNCommentViewController::commentDeleted(const std::shared_ptr<ZUNCommentModel>& comment) {
    const std::string& identifier = *comment->identifier;
    commentTableViewController_->deleteComment(identifier);
    if (auto replying = inputCommentViewController_->targetCommentModelToReply();
        replying && replying->identifier == identifier) {
        inputCommentViewController_->clearTargets();
        targetCommentModelSection_.reset();
    }
    dataManager_->didDeleteComment(comment);
}
