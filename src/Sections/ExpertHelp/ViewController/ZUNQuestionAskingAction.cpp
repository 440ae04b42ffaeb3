#include "Sections/ExpertHelp/ViewController/ZUNQuestionAskingAction.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/ExpertHelp/ViewController/ZUNExpertHelpUploadQuestionViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpConfigModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Support/HUD/ZUNProgressHUD.h"

ZUNQuestionAskingAction::ZUNQuestionAskingAction(PassKey<ZUNQuestionAskingAction>, std::string helpId)
    : helpId_(std::move(helpId)) {}

std::shared_ptr<ZUNQuestionAskingAction> ZUNQuestionAskingAction::initWithHelpId(
    const std::string& helpId, const std::shared_ptr<UIViewController>& relatedViewController) {
    auto action = std::make_shared<ZUNQuestionAskingAction>(PassKey<ZUNQuestionAskingAction>(), helpId);
    action->screen_ = relatedViewController;
    return action;
}

ZUNQuestionAskingTable* ZUNQuestionAskingAction::table() const {
    // The screen outlives the call: its owner (the navigation stack) holds it.
    auto screen = screen_.lock();
    return screen ? dynamic_cast<ZUNQuestionAskingTable*>(screen.get()) : nullptr;
}

// MARK: Asking

void ZUNQuestionAskingAction::handle() {
    ZUN_ASSERT_MAIN_THREAD();
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        askStep();
        return;
    }
    auto screen = this->screen();
    if (!screen) return;
    std::weak_ptr<ZUNQuestionAskingAction> weakSelf = self<ZUNQuestionAskingAction>();
    login->presentLoginPopUpViewControllerFromViewController(
        screen, bindWeak(weakSelf, &ZUNQuestionAskingAction::askStep), nullptr);
}

bool ZUNQuestionAskingAction::canAskNow(double interval) {
    const Json stamp = NSUserDefaults::standardUserDefaults()->objectForKey(kTimeStampKey);
    if (!stamp.is_number()) return true;
    return NSDate::date().timeIntervalSince1970() - stamp.get<double>() >= interval;
}

void ZUNQuestionAskingAction::askStep() {
    ZUN_ASSERT_MAIN_THREAD();
    auto config = ZUNExpertHelpConfigModel::currentModel();
    const double interval = config ? config->interval : 0;
    if (!canAskNow(interval)) {
        showInfoWithStatus(config ? config->intervalHint : std::string());
        return;
    }
    auto screen = this->screen();
    if (!screen) return;
    auto composer = ZUNExpertHelpUploadQuestionViewController::init();
    composer->setHelpId(helpId_);
    std::weak_ptr<ZUNQuestionAskingAction> weakSelf = self<ZUNQuestionAskingAction>();
    composer->completionBlock = bindWeak(weakSelf, &ZUNQuestionAskingAction::completionStep);
    auto wrapper = ZUNSlipTransitionWrapperViewController::initWithContentViewController(composer);
    if (wrapper) screen->presentViewController(wrapper, true, nullptr);
}

void ZUNQuestionAskingAction::completionStep(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto* table = this->table()) uploader->expertId = table->expertId();
    uploadQuestion(uploader, true);
    const auto defaults = NSUserDefaults::standardUserDefaults();
    (void)defaults->setDouble(NSDate::date().timeIntervalSince1970(), kTimeStampKey);
    defaults->synchronize();
}

// MARK: Rows

NSIndexPath ZUNQuestionAskingAction::getInsertPath() {
    auto* table = this->table();
    if (!table) return NSIndexPath::indexPathForRow(0, 0);
    if (auto after = table->afterIndexPathForLastFeaturedQuestion()) return *after;
    if (auto first = table->indexPathForFirstUploadFailedQuestion()) return *first;
    return NSIndexPath::indexPathForRow(0, 0);
}

std::optional<NSIndexPath> ZUNQuestionAskingAction::moveOrInsertData(
    const std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>& question, std::optional<NSIndexPath> from) {
    auto* table = this->table();
    if (!from || !table) return std::nullopt;
    table->removeDataAtIndexPath(*from);
    const auto after = table->afterIndexPathForLastUploadFailedQuestion();
    table->insertData(question, after ? *after : *from);
    return after;
}

void ZUNQuestionAskingAction::uploadQuestion(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader,
                                             bool needInsert) {
    ZUN_ASSERT_MAIN_THREAD();
    auto screen = this->screen();
    auto* table = this->table();
    if (!uploader || !table) return;
    uploader->saveToDatabaseWhenFailure = true;
    setUploaderSuccessBlock(uploader);
    setUploaderFailureBlock(uploader);
    const auto tableView = table->tableView();
    if (tableView) tableView->reloadData();
    const NSIndexPath insertPath = getInsertPath();
    if (needInsert) table->insertData(uploader, insertPath);
    uploader->upload();
    if (tableView && tableView->tableFooterView()) {
        tableView->setTableFooterView(nullptr);
        setZun_infiniteScrollingEnabled(*tableView, true);
        zun_infiniteScrollingSetNormal(*tableView);
    }
    if (table->currentIndex() == 1 && tableView) {
        if (table->countOfCell() == 1) {
            tableView->reloadData();
        } else if (needInsert) {
            tableView->insertRowsAtIndexPaths({insertPath}, UITableViewRowAnimationNone);
        }
    }
}

void ZUNQuestionAskingAction::setUploaderSuccessBlock(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader) {
    std::weak_ptr<ZUNQuestionAskingAction> weakSelf = self<ZUNQuestionAskingAction>();
    std::weak_ptr<ZUNExpertHelpQuestionUploader> weakUploader = uploader;
    uploader->success = [weakSelf,
                         weakUploader](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto action = weakSelf.lock();
        auto uploader = weakUploader.lock();
        auto screen = action ? action->screen() : nullptr;  // keeps the table alive meanwhile
        auto* table = action ? action->table() : nullptr;
        if (!table || !uploader) return;
        table->setQuestionCount(table->questionCount() + 1);
        const auto question =
            response ? ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(response->responseObject()) : nullptr;
        const auto row = table->indexPathForData(uploader);
        if (!row) return;
        if (!question) {
            // Nothing to show in its place: the row goes, the question counts.
            table->removeDataAtIndexPath(*row);
            if (auto tableView = table->tableView()) tableView->reloadData();
            return;
        }
        if (table->currentIndex() == 0) {
            action->moveOrInsertData(question, row);
            table->switchToQuestionZone();
            return;
        }
        std::weak_ptr<ZUNQuestionAskingAction> weakAction = action;
        // The row is looked up again when the success display has ended:
        // rows inserted meanwhile move it.
        auto finish = [weakAction, weakUploader, question] {
            auto action = weakAction.lock();
            auto uploader = weakUploader.lock();
            auto screen = action ? action->screen() : nullptr;
            auto* table = action ? action->table() : nullptr;
            const auto row = table && uploader ? table->indexPathForData(uploader) : std::nullopt;
            if (!row) return;
            const NSIndexPath from = *row;
            const auto to = action->moveOrInsertData(question, from);
            dispatch_async(dispatch_get_main_queue(), [weakAction, from, to] {
                auto action = weakAction.lock();
                auto screen = action ? action->screen() : nullptr;
                auto* table = action ? action->table() : nullptr;
                auto tableView = table ? table->tableView() : nullptr;
                if (!tableView) return;
                UIView::performWithoutAnimation([&] {
                    if (to) tableView->moveRowAtIndexPath(from, *to);
                    tableView->reloadRowsAtIndexPaths({to ? *to : from}, UITableViewRowAnimationNone);
                });
            });
        };
        if (!table->successRetryingVisibleQuestionAtIndexPath(*row, finish)) finish();
    };
}

void ZUNQuestionAskingAction::setUploaderFailureBlock(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader) {
    std::weak_ptr<ZUNQuestionAskingAction> weakSelf = self<ZUNQuestionAskingAction>();
    std::weak_ptr<ZUNExpertHelpQuestionUploader> weakUploader = uploader;
    uploader->failure = [weakSelf, weakUploader](const auto&) {
        auto action = weakSelf.lock();
        auto uploader = weakUploader.lock();
        auto screen = action ? action->screen() : nullptr;
        auto* table = action ? action->table() : nullptr;
        if (!table || !uploader || table->currentIndex() != 1) return;
        ZUNProgressHUD::showErrorWithStatus(std::string(kUploadFailedMessage));
        if (auto row = table->indexPathForData(uploader)) table->failRetryingVisibleQuestionAtIndexPath(*row);
    };
}
