#include "Sections/GameForum/Detail/ZUNGameForumPostDetailMoreMenuManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::string currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

// A failed request the server answered (HTTP 200 with a status other than "ok").
bool isRefusal(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
    return ZUNCommentModelUploader::isKnownFailure(failure);
}

}  // namespace

std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager> ZUNGameForumPostDetailMoreMenuManager::initWithModel(
    const std::shared_ptr<ZUNGameForumPostModel>& postModel,
    const std::shared_ptr<ZUNUIViewController>& ownerViewController) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager =
        std::make_shared<ZUNGameForumPostDetailMoreMenuManager>(PassKey<ZUNGameForumPostDetailMoreMenuManager>());
    manager->postModel_ = postModel;
    manager->ownerViewController_ = ownerViewController;
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = manager;
    manager->dotBarButtonItem_ = ZUNUINavigationController::createDotBarButtonItemWithTarget(
        {}, bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::showActionSheet));
    manager->update();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        manager, bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::update));
    return manager;
}

// MARK: Rules

bool ZUNGameForumPostDetailMoreMenuManager::isAuthor() const {
    const std::string user = currentUserId();
    return !user.empty() && postModel_ && postModel_->user() && postModel_->user()->userId.value_or("") == user;
}

long ZUNGameForumPostDetailMoreMenuManager::forumLevel() const {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !postModel_) return 0;
    return info->capacityLevelForGame(postModel_->gameId());
}

bool ZUNGameForumPostDetailMoreMenuManager::shouldShowReport() const {
    return !ZUNLoginManager::manager()->hasLogin() || !isAuthor();
}

bool ZUNGameForumPostDetailMoreMenuManager::shouldShowDelete() const {
    if (!ZUNLoginManager::manager()->hasLogin() || !isAuthor()) return false;
    if (postModel_->rewardFlowerCount() == 0) return true;
    const double age = NSDate::date().timeIntervalSince1970() - static_cast<double>(postModel_->time);
    return age > minimumIntevalBeforeShowDelete_;
}

bool ZUNGameForumPostDetailMoreMenuManager::shouldShowTopFeature() const {
    return ZUNLoginManager::manager()->hasLogin() && forumLevel() == 2;
}

bool ZUNGameForumPostDetailMoreMenuManager::shouldShowBlock() const {
    if (!ZUNLoginManager::manager()->hasLogin()) return false;
    const long level = forumLevel();
    return level == 1 || level == 2;
}

bool ZUNGameForumPostDetailMoreMenuManager::shouldShowMoreBarButtonItem() const {
    return postModel_ && (shouldShowReport() || shouldShowDelete() || shouldShowTopFeature() || shouldShowBlock());
}

// MARK: Button and sheet

void ZUNGameForumPostDetailMoreMenuManager::update() {
    ZUN_ASSERT_MAIN_THREAD();
    auto owner = ownerViewController();
    if (!owner) return;
    auto items = owner->navigationItem()->rightBarButtonItems();
    const auto it = std::find(items.begin(), items.end(), dotBarButtonItem_);
    const bool shown = it != items.end();
    if (shouldShowMoreBarButtonItem() && !shown) {
        items.insert(items.begin(), dotBarButtonItem_);
    } else if (!shouldShowMoreBarButtonItem() && shown) {
        items.erase(it);
    }
    owner->navigationItem()->setRightBarButtonItems(items);
}

void ZUNGameForumPostDetailMoreMenuManager::showActionSheet() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<ZUNActionSheet>();
    addAdminIfNeededToActionSheet(*sheet);
    addDeleteIfNeededToActionSheet(*sheet);
    addReportIfNeededToActionSheet(*sheet);
    if (sheet->buttonCount() == 0) return;
    sheet->addButtonWithStyle(1, "取消", nullptr);
    actionSheet_ = sheet;
    sheet->showInContainer(ownerViewController());
}

void ZUNGameForumPostDetailMoreMenuManager::addTagActionIfNeeded(const std::string& tag, const std::string& title,
                                                                 ZUNActionSheet& sheet, bool goBackWhenSuccess) {
    if (!postModel_ || postModel_->hasTag(tag)) return;
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = self<ZUNGameForumPostDetailMoreMenuManager>();
    sheet.addButtonWithStyle(
        0, title, bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::tagPost, tag, title, goBackWhenSuccess));
}

void ZUNGameForumPostDetailMoreMenuManager::addAdminIfNeededToActionSheet(ZUNActionSheet& sheet) {
    if (shouldShowTopFeature()) {
        addTagActionIfNeeded(ZUNGameForumPostTagTop, "置顶", sheet, false);
        addTagActionIfNeeded(ZUNGameForumPostTagFeatured, "加精", sheet, false);
    }
    if (shouldShowBlock()) addTagActionIfNeeded(ZUNGameForumPostTagBlock, "屏蔽", sheet, true);
}

void ZUNGameForumPostDetailMoreMenuManager::addDeleteIfNeededToActionSheet(ZUNActionSheet& sheet) {
    if (!shouldShowDelete()) return;
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = self<ZUNGameForumPostDetailMoreMenuManager>();
    sheet.addButtonWithStyle(2, "删除", bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::confirmDelete));
}

void ZUNGameForumPostDetailMoreMenuManager::addReportIfNeededToActionSheet(ZUNActionSheet& sheet) {
    if (!shouldShowReport()) return;
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = self<ZUNGameForumPostDetailMoreMenuManager>();
    sheet.addButtonWithStyle(2, "举报", bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::reportQuestion));
}

// MARK: Actions

void ZUNGameForumPostDetailMoreMenuManager::goBackOwner() {
    if (auto owner = ownerViewController()) owner->goBack();
}

void ZUNGameForumPostDetailMoreMenuManager::tagPost(const std::string& tag, const std::string& title,
                                                    bool goBackWhenSucceed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!postModel_ || sending_) return;
    if (zun_checkAndShowNetworkFailure()) return;
    sending_ = true;
    ZUNProgressHUD::show();
    // The request keeps the manager until its answer.
    auto self = this->self<ZUNGameForumPostDetailMoreMenuManager>();
    ZUNHTTPInterfaceManager::manager()->tag(
        tag, kTargetType, postModel_->identifier.value_or(""),
        [self, tag, title, goBackWhenSucceed](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            self->sending_ = false;
            ZUNProgressHUD::showSuccessWithStatus(title + "成功");
            if (goBackWhenSucceed) self->goBackOwner();
            self->postModel_->addTag(tag);
            if (self->taggedBlock) self->taggedBlock(tag);
            self->update();
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNGameForumPostModelTaggedNotificationName, self,
                Json{{ZUNGameForumPostModelNotificationPostIdKey, self->postModel_->identifier.value_or("")},
                     {ZUNGameForumPostModelNotificationTagKey, tag}});
        },
        [self, title](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            self->sending_ = false;
            // The server's refusal is its word: shown, and the post stays as it was.
            if (isRefusal(failure) && failure->message()) {
                showInfoWithStatus(*failure->message());
            } else {
                ZUNProgressHUD::showErrorWithStatus(title + "失败");
            }
        });
}

void ZUNGameForumPostDetailMoreMenuManager::confirmDelete() {
    ZUN_ASSERT_MAIN_THREAD();
    auto alert = std::make_shared<ZUNAlertView>(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage));
    alert->addButtonWithTitle("取消", nullptr);
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = self<ZUNGameForumPostDetailMoreMenuManager>();
    alert->addButtonWithTitle("确定", bindWeak(weak, &ZUNGameForumPostDetailMoreMenuManager::deletePost));
    alert->show();
}

void ZUNGameForumPostDetailMoreMenuManager::deletePost() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!postModel_ || sending_) return;
    if (zun_checkAndShowNetworkFailure()) return;
    sending_ = true;
    ZUNProgressHUD::show();
    auto self = this->self<ZUNGameForumPostDetailMoreMenuManager>();
    ZUNHTTPInterfaceManager::manager()->gameForumDeletePostWithId(
        postModel_->identifier.value_or(""),
        [self](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            self->sending_ = false;
            ZUNProgressHUD::dismiss();
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNGameForumPostModelDeletedNotificationName, self,
                Json{{ZUNGameForumPostModelNotificationPostIdKey, self->postModel_->identifier.value_or("")}});
            self->goBackOwner();
        },
        [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            self->sending_ = false;
            if (isRefusal(failure) && failure->message()) {
                showInfoWithStatus(*failure->message());
            } else {
                ZUNProgressHUD::showErrorWithStatus(std::string("删除失败"));
            }
        });
}

void ZUNGameForumPostDetailMoreMenuManager::reportQuestion() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumPostDetailMoreMenuManager> weak = self<ZUNGameForumPostDetailMoreMenuManager>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto self = weak.lock();
            if (!self || !self->postModel_) return;
            const std::string user = currentUserId();
            if (user.empty() || self->isAuthor()) return;
            auto owner = self->ownerViewController();
            if (!owner) return;
            auto report = ZUNReportTableViewController::initWithReportReason();
            report->reportId = self->postModel_->identifier.value_or("");
            report->reportType = kTargetType;
            owner->presentViewController(ZUNUINavigationController::initWithRootViewController(report), true, nullptr);
        },
        ownerViewController());
}
