#include "Sections/ExpertHelp/Answers/ZUNCommentViewControllerExpertHelpDataManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/ExpertHelp/View/ZUNUserHeaderControl+ExpertHelp.h"

namespace {

using Uploaders = std::vector<std::shared_ptr<ZUNCommentModelUploader>>;
using Items = ZUNCommentTableViewController::Items;

std::string currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

template <class T>
Items itemsOf(const std::vector<std::shared_ptr<T>>& list) {
    return Items(list.begin(), list.end());
}

}  // namespace

ZUNCommentViewControllerExpertHelpDataManager::ZUNCommentViewControllerExpertHelpDataManager() = default;

ZUNCommentViewControllerExpertHelpDataManager::~ZUNCommentViewControllerExpertHelpDataManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool ZUNCommentViewControllerExpertHelpDataManager::isCurrentUserExpert() const {
    const std::string user = currentUserId();
    return !user.empty() && user == expertId;
}

void ZUNCommentViewControllerExpertHelpDataManager::setupWithCompletion(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (expertId.empty() || !table) return;
    // The composer answers the question.
    if (auto input = inputCommentViewController()) input->setObjId(objId.value_or(""), type.value_or(""), tag);
    table->setCommentTitleView(createTitleViewAsRegularModeWithTitle("相关回答"));
    const auto& css = ZUNCommentListStyleSheet::currentStyleSheet();
    const std::pair<const char*, std::pair<std::string, std::shared_ptr<UIColor>>> sections[] = {
        {kExpertSection, {expertTitle, css->colorOfOrangeTint()}},
        {kHotSection, {"热", css->colorOfRedTint()}},
        {kNewSection, {"新", css->colorOfBlueTint()}},
    };
    for (const auto& [name, indicator] : sections) {
        table->addSectionWithName(name);
        table->setFirstCellIndicatorView(createFirstCellIndicatorWithTitle(indicator.first, indicator.second), name);
    }

    auto expertAnswers = std::make_shared<Comments>();
    auto hotAnswers = std::make_shared<Comments>();
    auto newAnswers = std::make_shared<Comments>();
    auto pending = std::make_shared<Uploaders>();
    auto remaining = std::make_shared<int>(3);
    std::weak_ptr<ZUNCommentViewControllerExpertHelpDataManager> weakSelf =
        self<ZUNCommentViewControllerExpertHelpDataManager>();
    auto ended = [weakSelf, remaining, expertAnswers, hotAnswers, newAnswers, pending, completion] {
        if (--*remaining > 0) return;
        auto manager = weakSelf.lock();
        auto table = manager ? manager->tableViewController() : nullptr;
        if (!table) return;
        table->setData(itemsOf(*expertAnswers), kExpertSection);
        table->setData(itemsOf(*hotAnswers), kHotSection);
        table->setData(itemsOf(*newAnswers), kNewSection);
        table->commitCommentModelUploaders(*pending, manager->pendingSection(), true);
        table->tableView()->reloadData();
        if (completion) completion();
    };

    // 1. The newest answers other than the expert's own, and the hot ones.
    loadNewAndHotCommentModels(newAnswers, hotAnswers, nullptr, commentBatchCount, std::nullopt, expertId, std::nullopt,
                               ended);
    // 2. The expert's answers, all at once.
    ZUNHTTPInterfaceManager::manager()->commentsWithId(
        objId.value_or(""), type.value_or(""), NSMakeRange(0, kExpertAnswersSpan), expertId, std::nullopt, std::nullopt,
        std::nullopt,
        [weakSelf, expertAnswers, ended](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto manager = weakSelf.lock();
            const Json& object = response ? response->responseObject() : Json();
            if (manager && object.is_object()) {
                if (auto count = object.find("count"); count != object.end() && count->is_number())
                    manager->setTotalCommentCount(JsonNumber::count(*count));
                if (auto comments = object.find("comments"); comments != object.end() && comments->is_array()) {
                    for (const auto& json : *comments) {
                        if (auto model = ZUNCommentModel::modelFromJSON(json)) expertAnswers->push_back(model);
                    }
                }
            }
            ended();
        },
        [ended](const auto&) { ended(); });
    // 3. The current user's pending answers.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [pending, ended, user = currentUserId(), target = objId.value_or(""), kind = type.value_or("")] {
                       auto stored =
                           ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(user, target, kind);
                       dispatch_async(dispatch_get_main_queue(), [pending, ended, stored = std::move(stored)] {
                           pending->insert(pending->end(), stored.begin(), stored.end());
                           ended();
                       });
                   });

    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, ZUNCommentModelUploaderDatabaseNotificationName);
    center->addObserver(self<ZUNCommentViewControllerExpertHelpDataManager>(),
                        &ZUNCommentViewControllerExpertHelpDataManager::commentModelUploaderDatabaseChanged,
                        ZUNCommentModelUploaderDatabaseNotificationName);
}

void ZUNCommentViewControllerExpertHelpDataManager::totalCommentCountDidChanged() {
    totalCommentCountDidChangedAsRegularModeWithFormat("共%@条回答");
}

void ZUNCommentViewControllerExpertHelpDataManager::setupLoadingMore() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table) return;
    const auto answersInNew = [](const ZUNCommentTableViewController& table) {
        Comments answers;
        for (const auto& item : table.dataInSection(kNewSection).value_or(Items{})) {
            if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) answers.push_back(model);
        }
        return answers;
    };
    currentCommentCursor = answersInNew(*table).size();
    std::weak_ptr<ZUNCommentViewControllerExpertHelpDataManager> weakSelf =
        self<ZUNCommentViewControllerExpertHelpDataManager>();
    zun_addInfiniteScrollingHandler(*table->tableView(), [weakSelf, answersInNew] {
        auto manager = weakSelf.lock();
        auto table = manager ? manager->tableViewController() : nullptr;
        if (!table || manager->loadingMore_) return;
        manager->loadingMore_ = true;
        auto found = std::make_shared<Comments>();
        manager->loadMoreComment(
            found, answersInNew(*table), manager->commentBatchCount, manager->commentBatchCount, std::nullopt,
            manager->expertId, std::nullopt,
            [weakSelf, found] {
                auto manager = weakSelf.lock();
                auto table = manager ? manager->tableViewController() : nullptr;
                if (!table) return;
                manager->loadingMore_ = false;
                if (found->empty()) {
                    zun_infiniteScrollingReachEnd(*table->tableView());
                } else {
                    table->addData(itemsOf(*found), kNewSection);
                    zun_infiniteScrollingSetNormal(*table->tableView());
                }
            },
            [weakSelf](const auto&, const auto&) {
                auto manager = weakSelf.lock();
                auto table = manager ? manager->tableViewController() : nullptr;
                if (!table) return;
                manager->loadingMore_ = false;
                zun_infiniteScrollingFailWithText(*table->tableView(), std::nullopt);
            },
            true);
    });
}

void ZUNCommentViewControllerExpertHelpDataManager::willSendComment(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table || !uploader) return;
    const bool byExpert = uploader->userId && *uploader->userId == expertId;
    const char* section = byExpert && !uploader->parent ? kExpertSection : kNewSection;
    table->commitCommentModelUploaders({uploader}, section, true);
    table->scrollToData(uploader, section);
}

void ZUNCommentViewControllerExpertHelpDataManager::commentModelUploaderDatabaseChanged(
    const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    const auto* change = dynamic_cast<const ZUNCommentModelUploaderDatabaseNotification*>(&notification);
    if (!table || !change) return;
    const std::string user = currentUserId();
    Uploaders mine;
    for (const auto& uploader : change->savedModels) {
        if (uploader && !user.empty() && uploader->userId == user && uploader->targetId == objId &&
            uploader->type == type)
            mine.push_back(uploader);
    }
    if (!mine.empty()) table->commitCommentModelUploaders(mine, pendingSection(), true);
}

void ZUNCommentViewControllerExpertHelpDataManager::setupUIForCell(ZUNCommentTableViewCell& cell,
                                                                   const std::shared_ptr<NSObject>& item) {
    ZUNCommentViewControllerDataManager::setupUIForCell(cell, item);
    std::optional<std::string> author;
    if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
        if (model->user) author = model->user->userId;
    } else if (std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
        author = currentUserId();
    }
    if (cell.headerView()) setupUIForExpert(*cell.headerView(), author && !expertId.empty() && *author == expertId);
}
