#include "Sections/GameForum/Comments/ZUNCommentViewControllerGameForumPostDataManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameForum/Comments/ZUNGameForumPostCommentTableViewCell.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Model/ZUNUserHeaderControl+GameForumPost.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Items = ZUNCommentTableViewController::Items;
using Uploaders = std::vector<std::shared_ptr<ZUNCommentModelUploader>>;

std::shared_ptr<ZUNUserInfoModel> currentProfile() {
    return ZUNUserInfoManager::manager()->userInfo();
}

std::string currentUserId() {
    auto info = currentProfile();
    return info && info->userId ? *info->userId : std::string();
}

std::string formatCount(const char* format, long long count) {
    std::string out = format;
    if (auto at = out.find("%ld"); at != std::string::npos) out.replace(at, 3, std::to_string(count));
    return out;
}

// The first page and the store read meet here, on the main thread.
struct ForumSetupState {
    bool loaded = false;
    bool read = false;
    Uploaders stored;
};

}  // namespace

// MARK: Set-up

void ZUNCommentViewControllerGameForumPostDataManager::setupWithCompletion(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table) return;
    if (auto input = inputCommentViewController()) input->setObjId(objId.value_or(""), type.value_or(""), tag);
    const auto& css = ZUNCommentListStyleSheet::currentStyleSheet();
    const std::pair<const char*, std::pair<const char*, std::shared_ptr<UIColor>>> sections[] = {
        {kAcceptedSectionName, {"最佳", css->colorOfOrangeTint()}},
        {kHotSectionName, {"热", css->colorOfRedTint()}},
        {kNewSectionName, {"新", css->colorOfBlueTint()}},
    };
    for (const auto& [name, indicator] : sections) {
        table->addSectionWithName(name);
        table->setFirstCellIndicatorView(createFirstCellIndicatorWithTitle(indicator.first, indicator.second), name);
    }
    updateCommentTitleView();

    auto state = std::make_shared<ForumSetupState>();
    auto newComments = std::make_shared<Comments>();
    auto hotComments = std::make_shared<Comments>();
    auto answers = std::make_shared<std::vector<Json>>();
    std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
        self<ZUNCommentViewControllerGameForumPostDataManager>();
    auto finishIfBoth = [weakSelf, state, newComments, hotComments, answers, completion] {
        if (!state->loaded || !state->read) return;
        auto manager = weakSelf.lock();
        auto table = manager ? manager->tableViewController() : nullptr;
        if (!table) return;
        if (!answers->empty()) {
            const Json& first = answers->front();
            if (auto accepted = first.find("comment_accepted"); accepted != first.end() && accepted->is_object()) {
                manager->rewardPost_ = true;
                manager->setAcceptedCommentData(*accepted);
            }
        }
        manager->updateCommentTitleView();
        Items acceptedRows;
        if (manager->acceptedCommentModel_) {
            acceptedRows.push_back(manager->acceptedCommentModel_);
            for (auto* list : {hotComments.get(), newComments.get()}) {
                std::erase_if(*list, [&](const auto& comment) { return manager->isAcceptedComment(comment); });
            }
        }
        table->setData(acceptedRows, kAcceptedSectionName);
        table->setData(Items(hotComments->begin(), hotComments->end()), kHotSectionName);
        table->setData(Items(newComments->begin(), newComments->end()), kNewSectionName);
        for (const auto& uploader : state->stored) uploader->shouldReportKnownFailure = false;
        if (!state->stored.empty()) table->commitCommentModelUploaders(state->stored, kNewSectionName, true);
        if (table->tableView()) table->tableView()->reloadData();
        table->showWithAnimation();
        if (completion) completion();
    };
    loadNewAndHotCommentModels(newComments, hotComments, answers, commentBatchCount, std::nullopt, std::nullopt,
                               std::nullopt, [state, finishIfBoth] {
                                   state->loaded = true;
                                   finishIfBoth();
                               });
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
        [state, finishIfBoth, user = currentUserId(), target = objId.value_or(""), kind = type.value_or("")] {
            auto stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(user, target, kind);
            dispatch_async(dispatch_get_main_queue(), [state, finishIfBoth, stored = std::move(stored)] {
                state->stored = stored;
                state->read = true;
                finishIfBoth();
            });
        });
}

void ZUNCommentViewControllerGameForumPostDataManager::prepare() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (table && table->tableView()) {
        table->tableView()->registerClass(
            [](const std::string& identifier) -> std::shared_ptr<UITableViewCell> {
                return ZUNGameForumPostCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault, identifier);
            },
            ZUNGameForumPostCommentTableViewCell::kReuseIdentifier);
    }
    // Accept buttons and delete rights follow the login; the list stays where
    // it is.
    std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
        self<ZUNCommentViewControllerGameForumPostDataManager>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<ZUNCommentViewControllerGameForumPostDataManager>(), [weakSelf](const auto&, const auto&) {
            auto manager = weakSelf.lock();
            auto table = manager ? manager->tableViewController() : nullptr;
            if (!table || !table->tableView()) return;
            auto& tableView = *table->tableView();
            const auto visible = tableView.indexPathsForVisibleRows();
            tableView.reloadData();
            if (!visible.empty())
                tableView.scrollToRowAtIndexPath(visible[visible.size() / 2], UITableViewScrollPositionNone, false);
        });
}

// MARK: Accepted answer

bool ZUNCommentViewControllerGameForumPostDataManager::isAcceptedComment(
    const std::shared_ptr<ZUNCommentModel>& comment) const {
    return comment && acceptedCommentModel_ && *comment == *acceptedCommentModel_;
}

void ZUNCommentViewControllerGameForumPostDataManager::setAcceptedCommentData(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json comment = data.is_object() ? data.value("comment", Json()) : Json();
    acceptedCommentModel_ =
        zun_isValidDictionaryAsRemoteData(comment) ? ZUNCommentModel::modelFromJSON(comment) : nullptr;
    const Json tip = data.is_object() ? data.value("tip", Json()) : Json();
    acceptedCommentTip_ =
        zun_isValidStringAsRemoteData(tip) ? std::optional<std::string>(tip.get<std::string>()) : std::nullopt;
    const Json rewardType = data.is_object() ? data.value("reward_type", Json()) : Json();
    const std::string rewardTypeText = zun_isValidStringAsRemoteData(rewardType) ? rewardType.get<std::string>() : "";
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNGameForumPostModelAcceptedCommentChangedNotificationName, self<NSObject>(),
        Json{{ZUNGameForumPostModelNotificationRewardTypeKey, rewardTypeText},
             {ZUNGameForumPostModelNotificationPostIdKey,
              model && model->identifier ? Json(*model->identifier) : Json()}});
}

void ZUNCommentViewControllerGameForumPostDataManager::updateAcceptedCommentData(const Json& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidDictionaryAsRemoteData(data)) return;
    setAcceptedCommentData(data);
    updateCommentTitleView();
    auto table = tableViewController();
    if (table && acceptedCommentModel_) {
        // The listed copies may be other objects equal to the answer.
        for (const char* name : {kHotSectionName, kNewSectionName}) {
            Items listed;
            for (const auto& comment : commentsInSection(name))
                if (isAcceptedComment(comment)) listed.push_back(comment);
            if (!listed.empty()) table->removeData(listed, name);
        }
        table->setData(Items{acceptedCommentModel_}, kAcceptedSectionName);
        // Accept buttons go from every row.
        if (table->tableView()) table->tableView()->reloadData();
    }
    if (acceptedCommentChangedBlock) acceptedCommentChangedBlock(data);
}

void ZUNCommentViewControllerGameForumPostDataManager::updateCommentTitleView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table) return;
    auto titleView = createTitleViewAsRegularModeWithTitle("相关评论");
    if (rewardPost_ && acceptedCommentTip_ && !acceptedCommentTip_->empty()) {
        const auto& css = ZUNGameForumStyleSheet::currentStyleSheet();
        const CGFloat width = PlatformDevice::screenBounds().size.width;
        const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
        const CGFloat titleHeight = titleView->frame().size.height;
        const CGFloat tipHeight = css->postFlowerRewardAcceptedCommentTipHeight();
        auto container = std::make_shared<UIView>(CGRectMake(0, 0, width, titleHeight + tipHeight));
        container->addSubview(titleView);
        auto tipLabel = std::make_shared<UILabel>(CGRectMake(margin, titleHeight, width - 2 * margin, tipHeight));
        tipLabel->setFont(css->fontOfH4());
        tipLabel->setTextColor(css->colorOfDarkText());
        tipLabel->setText(*acceptedCommentTip_);
        container->addSubview(tipLabel);
        const CGFloat line = css->lengthOf1px();
        auto separator =
            std::make_shared<UIView>(CGRectMake(margin, titleHeight + tipHeight - line, width - margin, line));
        separator->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
        container->addSubview(separator);
        table->setCommentTitleView(container);
    } else {
        table->setCommentTitleView(titleView);
    }
    totalCommentCountDidChanged();
}

void ZUNCommentViewControllerGameForumPostDataManager::totalCommentCountDidChanged() {
    totalCommentCountDidChangedAsRegularModeWithFormat("共%@条评论");
}

// MARK: Cells

bool ZUNCommentViewControllerGameForumPostDataManager::showAcceptButtonForData(
    const std::shared_ptr<NSObject>& item) const {
    if (!rewardPost_ || acceptedCommentModel_) return false;
    auto comment = std::dynamic_pointer_cast<ZUNCommentModel>(item);
    if (!comment) return false;
    auto profile = currentProfile();
    if (!profile || !ZUNLoginManager::manager()->hasLogin()) return false;
    const std::string user = profile->userId.value_or("");
    if (user.empty() || !model || !model->user() || model->user()->userId.value_or("") != user) return false;
    return !(comment->user && comment->user->userId.value_or("") == user);
}

std::optional<std::string> ZUNCommentViewControllerGameForumPostDataManager::customCellReuseIdentifierForData(
    const std::shared_ptr<NSObject>& item) {
    if (showAcceptButtonForData(item)) return std::string(ZUNGameForumPostCommentTableViewCell::kReuseIdentifier);
    return std::nullopt;
}

CGFloat ZUNCommentViewControllerGameForumPostDataManager::adjustedEstimatedCellHeight(
    CGFloat height, const std::shared_ptr<NSObject>& item) {
    if (!showAcceptButtonForData(item)) return height;
    const auto& css = ZUNCommentListStyleSheet::currentStyleSheet();
    return height + css->lengthOfVerticalGroupSpacing() + css->gameForumPostCommentAcceptButtonSize().height;
}

long ZUNCommentViewControllerGameForumPostDataManager::forumLevelOfCurrentUser() const {
    auto profile = currentProfile();
    if (!profile || !model) return 0;
    return profile->capacityLevelForGame(model->gameId());
}

void ZUNCommentViewControllerGameForumPostDataManager::setupUIForCell(ZUNCommentTableViewCell& cell,
                                                                      const std::shared_ptr<NSObject>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNCommentViewControllerDataManager::setupUIForCell(cell, item);
    long rank = 0;
    std::shared_ptr<ZUNCommentModel> parent;
    if (auto comment = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
        const Json& extra = comment->extra;
        Json level;
        if (extra.is_object()) {
            if (auto forum = extra.find("forum"); forum != extra.end() && forum->is_object())
                level = forum->value("user_perm_level", Json());
        }
        if (zun_isValidStringAsRemoteData(level))
            rank = ZUNUserInfoGameForumCapacityModel::levelFromString(level.get<std::string>());
        if (rank == 0) {
            const std::string user = currentUserId();
            const bool own = !user.empty() && comment->user && comment->user->userId.value_or("") == user;
            rank = own ? forumLevelOfCurrentUser() : 0;
        }
        cell.setCanDelete(!isAcceptedComment(comment));
        parent = comment->parent;
    } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
        rank = forumLevelOfCurrentUser();
        cell.setCanDelete(true);
        parent = uploader->parent;
    }
    cell.setCanDeleteParent(!isAcceptedComment(parent));
    setupUIForGameForumCapacityLevel(*cell.headerView(), rank);
    if (auto acceptCell = dynamic_cast<ZUNGameForumPostCommentTableViewCell*>(&cell)) {
        std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
            self<ZUNCommentViewControllerGameForumPostDataManager>();
        auto comment = std::dynamic_pointer_cast<ZUNCommentModel>(item);
        acceptCell->acceptButtonTouchedBlock =
            bindWeak(weakSelf, &ZUNCommentViewControllerGameForumPostDataManager::acceptModel, comment);
    }
}

// MARK: Accepting

void ZUNCommentViewControllerGameForumPostDataManager::acceptModel(const std::shared_ptr<ZUNCommentModel>& comment) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!comment || zun_checkAndShowNetworkFailure()) return;
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, std::string(kAcceptQuestion));
    alert->addButtonWithTitle("取消", nullptr);
    std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
        self<ZUNCommentViewControllerGameForumPostDataManager>();
    alert->addButtonWithTitle(
        "确定", bindWeak(weakSelf, &ZUNCommentViewControllerGameForumPostDataManager::sendAccept, comment));
    alert->show();
}

void ZUNCommentViewControllerGameForumPostDataManager::sendAccept(const std::shared_ptr<ZUNCommentModel>& comment) {
    ZUN_ASSERT_MAIN_THREAD();
    // One accept at a time; none once an answer is accepted.
    if (!comment || accepting_ || acceptedCommentModel_) return;
    accepting_ = true;
    ZUNProgressHUD::showWithStatus(kAcceptingMessage);
    std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
        self<ZUNCommentViewControllerGameForumPostDataManager>();
    const long long flowers = model ? static_cast<long long>(model->rewardFlowerCount()) : 0;
    ZUNHTTPInterfaceManager::manager()->acceptComment(
        comment->identifier.value_or(""), type.value_or(""), objId.value_or(""),
        [weakSelf, flowers](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            ZUNProgressHUD::showSuccessWithStatus(formatCount(kAcceptedFormat, flowers));
            auto manager = weakSelf.lock();
            if (!manager) return;
            manager->accepting_ = false;
            manager->updateAcceptedCommentData(response ? response->objectForKey("comment_accepted") : Json());
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            // A refusal is the server's word: shown, and nothing changes.
            if (ZUNCommentModelUploader::isKnownFailure(failure)) {
                showInfoWithStatus(failure->message().value_or(kAcceptFailedMessage));
            } else {
                showInfoWithStatus(kAcceptFailedMessage);
            }
            if (auto manager = weakSelf.lock()) manager->accepting_ = false;
        });
}

// MARK: Paging and sending

ZUNCommentViewControllerDataManager::Comments ZUNCommentViewControllerGameForumPostDataManager::commentsInSection(
    const std::string& name) const {
    Comments out;
    auto table = tableViewController();
    if (!table) return out;
    for (const auto& item : table->dataInSection(name).value_or(Items{}))
        if (auto comment = std::dynamic_pointer_cast<ZUNCommentModel>(item)) out.push_back(comment);
    return out;
}

void ZUNCommentViewControllerGameForumPostDataManager::setupLoadingMore() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    // Every row of "New", pending comments included.
    currentCommentCursor = table->dataInSection(kNewSectionName).value_or(Items{}).size();
    auto loading = std::make_shared<bool>(false);
    loadingMore_ = loading;
    std::weak_ptr<ZUNCommentViewControllerGameForumPostDataManager> weakSelf =
        self<ZUNCommentViewControllerGameForumPostDataManager>();
    std::weak_ptr<ZUNUITableView> weakTable = table->tableView();
    zun_addInfiniteScrollingHandler(*table->tableView(), [weakSelf, weakTable, loading] {
        auto manager = weakSelf.lock();
        if (!manager || *loading) return;
        *loading = true;
        auto accumulator = std::make_shared<Comments>();
        manager->loadMoreComment(
            accumulator, manager->commentsInSection(kNewSectionName), manager->commentBatchCount,
            manager->commentBatchCount, std::nullopt, std::nullopt, std::nullopt,
            [weakSelf, weakTable, loading, accumulator] {
                *loading = false;
                auto manager = weakSelf.lock();
                auto tableView = weakTable.lock();
                if (!manager || !tableView) return;
                std::erase_if(*accumulator, [&](const auto& comment) { return manager->isAcceptedComment(comment); });
                if (accumulator->empty()) {
                    zun_infiniteScrollingReachEnd(*tableView);
                    return;
                }
                if (auto table = manager->tableViewController())
                    table->addData(Items(accumulator->begin(), accumulator->end()), kNewSectionName);
                zun_infiniteScrollingSetNormal(*tableView);
            },
            [weakTable, loading](const auto&, const auto&) {
                *loading = false;
                if (auto tableView = weakTable.lock()) zun_infiniteScrollingFailWithText(*tableView, std::nullopt);
            },
            true);
    });
}

void ZUNCommentViewControllerGameForumPostDataManager::willSendComment(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    auto table = tableViewController();
    if (!uploader || !table) return;
    table->commitCommentModelUploaders({uploader}, kNewSectionName, true);
    table->scrollToData(uploader, kNewSectionName);
}
