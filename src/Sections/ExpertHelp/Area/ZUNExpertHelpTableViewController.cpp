#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+whitespace.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNExpertHelpStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpQuestionDetailViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionsModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpDesignUnits.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpQuestionView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableSectionView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableViewCell.h"

namespace {

using expert_help::screenWidth;
using expert_help::u;

void afterSeconds(double seconds, std::function<void()> block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(block));
}

std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> asQuestion(const std::shared_ptr<NSObject>& row) {
    return std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(row);
}

std::shared_ptr<ZUNExpertHelpQuestionUploader> asUploader(const std::shared_ptr<NSObject>& row) {
    return std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(row);
}

std::vector<std::shared_ptr<ZUNImageUploader>> uploadersForURLs(const Json& urls) {
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    if (!urls.is_array()) return uploaders;
    for (const auto& url : urls)
        if (url.is_string())
            uploaders.push_back(ZUNImageUploader::initWithURL(NSURL::URLWithString(url.get<std::string>())));
    return uploaders;
}

}  // namespace

const ZUNExpertHelpTableViewController::Row& ZUNExpertHelpTableViewController::refreshPlaceholder() {
    static const Row placeholder = std::make_shared<NSObject>();
    return placeholder;
}

std::shared_ptr<ZUNExpertHelpTableViewController> ZUNExpertHelpTableViewController::initWithHelpId(
    const std::string& helpId, const std::shared_ptr<UIViewController>& containerViewController) {
    ZUN_ASSERT_MAIN_THREAD();
    auto list = std::make_shared<ZUNExpertHelpTableViewController>(PassKey<ZUNExpertHelpTableViewController>(), helpId);
    list->containerViewController = containerViewController;
    list->questionAskingAction_ = ZUNQuestionAskingAction::initWithHelpId(list->helpId_, list);
    return list;
}

ZUNExpertHelpTableViewController::ZUNExpertHelpTableViewController(PassKey<ZUNExpertHelpTableViewController>,
                                                                   std::string helpId)
    : ZUNUITableViewController(UITableViewStylePlain),
      helpId_(std::move(helpId)),
      manager_(std::make_shared<ZUNHTTPInterfaceManager>()) {}

ZUNExpertHelpTableViewController::~ZUNExpertHelpTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNExpertHelpTableViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    css_ = ZUNStyleSheet::currentStyleSheet();
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto table = tableView();
    table->setClipsToBounds(false);
    table->setSeparatorStyle(0);  // none
    table->registerClass<ZUNExpertHelpTableViewCell>(kQuestionCellIdentifier);
    table->registerClass<UITableViewCell>(kPlainCellIdentifier);
    table->registerClass<ZUNExpertHelpRoundCatTableViewCell>(kRoundCatCellIdentifier);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    zun_addInfiniteScrollingHandler(*table, bindWeak(weakSelf, &ZUNExpertHelpTableViewController::loadMoreQuestions));
    setZun_infiniteScrollingEnabled(*table, currentIndex_ == 1);
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNExpertHelpTableViewController>(),
                                                       &ZUNExpertHelpTableViewController::questionDeleted,
                                                       kQuestionDeletedNotification);
}

void ZUNExpertHelpTableViewController::setQuestionCount(long count) {
    questionCount_ = count;
    if (firstSectionView_) firstSectionView_->updateSegmentTabNameWithCount(count);
    if (questionCountChangedBlock) questionCountChangedBlock(count);
}

void ZUNExpertHelpTableViewController::setCurrentIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    currentIndex_ = index;
    if (isViewLoaded()) setZun_infiniteScrollingEnabled(*tableView(), index == 1);
    evaluateEmptyStateWatch();
    evaluateReloadWatch();
}

void ZUNExpertHelpTableViewController::setIsLoadHomePageSuccess(bool success) {
    ZUN_ASSERT_MAIN_THREAD();
    isLoadHomePageSuccess_ = success;
    applyPendingJoinedInfo();
    evaluateReloadWatch();
}

// --- Loading ---

void ZUNExpertHelpTableViewController::loadFistPageQuestion() {
    start_ = 0;
    zun_infiniteScrollingSetNormal(*tableView());
    loadQuestionsWithStart(0, kPageSpan, true, nullptr, nullptr);
}

void ZUNExpertHelpTableViewController::loadMoreQuestions() {
    loadQuestionsWithStart(start_, kPageSpan, true, nullptr, nullptr);
}

void ZUNExpertHelpTableViewController::loadQuestionsWithStart(NSInteger start, NSInteger span, bool needReload,
                                                              QuestionsSuccess success, QuestionsFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    manager_->getQuestionsWithHelpId(
        helpId_, start, span,
        [weakSelf, start, needReload, success](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            auto page = response ? ZUNExpertHelpQuestionsModel::modelFromJSON(response->responseObject()) : nullptr;
            list->setQuestionCount(page ? page->count : 0);
            list->start_ += page ? static_cast<NSInteger>(page->questions.size()) : 0;
            zun_infiniteScrollingSetNormal(*list->tableView());
            if (success) {
                success(page);
                return;
            }
            list->watchedPageSize_ = page ? page->questions.size() : 0;
            list->evaluateEmptyStateWatch();
            if (page) {
                if (start != 0) {
                    list->addQuestions(page);
                    if (page->questions.size() < static_cast<std::size_t>(kPageSpan))
                        zun_infiniteScrollingReachEnd(*list->tableView());
                } else {
                    list->setupWithQuestions(page, true);
                }
                if (needReload) {
                    list->reloadWatchOn_ = true;
                    list->evaluateReloadWatch();
                }
            }
        },
        [weakSelf, failure](const auto&) {
            auto list = weakSelf.lock();
            if (!list) return;
            if (failure) failure();
            zun_infiniteScrollingFailWithText(*list->tableView(), std::string(kLoadFailedText));
        });
}

void ZUNExpertHelpTableViewController::evaluateEmptyStateWatch() {
    if (!watchedPageSize_ || !isViewLoaded()) return;
    auto table = tableView();
    zun_infiniteScrollingSetNormal(*table);
    if (currentIndex_ == 1 && *watchedPageSize_ == 0 && start_ == 0 && dataSource_.empty()) {
        showEmptyState();
    } else {
        table->setTableFooterView(nullptr);
    }
}

void ZUNExpertHelpTableViewController::evaluateReloadWatch() {
    if (!reloadWatchOn_ || !watchedPageSize_ || !isViewLoaded()) return;
    if (!isLoadHomePageSuccess_ || currentIndex_ != 1) return;
    auto table = tableView();
    zun_infiniteScrollingSetNormal(*table);
    if (*watchedPageSize_ < static_cast<std::size_t>(kPageSpan)) zun_infiniteScrollingReachEnd(*table);
    table->reloadData();
}

void ZUNExpertHelpTableViewController::addQuestions(const std::shared_ptr<ZUNExpertHelpQuestionsModel>& page) {
    if (!page) return;
    expertTag_ = page->expertTag.value_or("");
    for (const auto& question : page->questions) dataSource_.push_back(question);
}

void ZUNExpertHelpTableViewController::setupWithQuestions(const std::shared_ptr<ZUNExpertHelpQuestionsModel>& page,
                                                          bool needUpload) {
    ZUN_ASSERT_MAIN_THREAD();
    dataSource_.clear();
    addQuestions(page);
    std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>> stored;
    const auto user = ZUNUserInfoManager::manager()->userInfo();
    if (user && user->userId && !user->userId->empty()) {
        // The live uploader of a row comes back as itself, so a question still
        // sending is shown once and not started again.
        stored = ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId(*user->userId, helpId_)
                     .value_or(std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>{});
    }
    for (const auto& uploader : stored) uploader->expertId = expertId_;
    if (!stored.empty()) {
        const auto firstNormal = std::find_if(dataSource_.begin(), dataSource_.end(), [](const Row& row) {
            auto question = asQuestion(row);
            return question && !question->featured;
        });
        // After the featured questions, also when the page holds nothing else.
        dataSource_.insert(firstNormal, stored.begin(), stored.end());
    }
    if (needUpload) {
        for (const auto& uploader : stored) uploadQuestion(uploader, false);
    }
    auto table = tableView();
    zun_infiniteScrollingSetNormal(*table);
    if (start_ == 0 && (!page || page->questions.empty()) && stored.empty()) {
        showEmptyState();
        setZun_infiniteScrollingEnabled(*table, false);
    } else {
        table->setTableFooterView(nullptr);
        setZun_infiniteScrollingEnabled(*table, currentIndex_ != 0);
        if (currentIndex_ != 0) zun_infiniteScrollingSetNormal(*table);
    }
}

void ZUNExpertHelpTableViewController::refreshData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isReloading_) return;
    isReloading_ = true;
    dataSource_.insert(dataSource_.begin(), refreshPlaceholder());
    auto table = tableView();
    table->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimationNone);
    zun_infiniteScrollingSetNormal(*table);
    start_ = 0;
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    auto completion = [weakSelf](std::shared_ptr<ZUNExpertHelpQuestionsModel> page) {
        afterSeconds(0.25, [weakSelf, page] {
            auto list = weakSelf.lock();
            if (!list) return;
            if (!list->dataSource_.empty() && list->dataSource_.front() == refreshPlaceholder())
                list->dataSource_.erase(list->dataSource_.begin());
            if (list->currentIndex_ == 1)
                list->tableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)},
                                                          UITableViewRowAnimationNone);
            if (page) {
                list->start_ = static_cast<NSInteger>(page->questions.size());
                list->setupWithQuestions(page, true);
            }
            afterSeconds(0.5, [weakSelf] {
                auto later = weakSelf.lock();
                if (!later) return;
                later->tableView()->reloadData();
                later->isReloading_ = false;
            });
        });
    };
    loadQuestionsWithStart(
        0, kPageSpan, false, [completion](const auto& page) { completion(page); },
        [completion] { completion(nullptr); });
}

// --- Asking and uploads ---

void ZUNExpertHelpTableViewController::handleQuestioningAskingAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (questionAskingAction_) questionAskingAction_->handle();
}

void ZUNExpertHelpTableViewController::uploadQuestion(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader,
                                                      bool needInsert) {
    ZUN_ASSERT_MAIN_THREAD();
    if (uploader && questionAskingAction_) questionAskingAction_->uploadQuestion(uploader, needInsert);
}

bool ZUNExpertHelpTableViewController::successRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath,
                                                                                 std::function<void()> block) {
    if (!isViewLoaded()) return false;
    auto cell = std::dynamic_pointer_cast<ZUNExpertHelpTableViewCell>(tableView()->cellForRowAtIndexPath(indexPath));
    if (!cell) return false;
    cell->questionView()->successRetrying(std::move(block));
    return true;
}

void ZUNExpertHelpTableViewController::failRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath) {
    if (!isViewLoaded()) return;
    if (auto cell =
            std::dynamic_pointer_cast<ZUNExpertHelpTableViewCell>(tableView()->cellForRowAtIndexPath(indexPath)))
        cell->questionView()->failRetrying();
}

std::optional<NSIndexPath> ZUNExpertHelpTableViewController::afterIndexPathForLastFeaturedQuestion() {
    for (std::size_t i = dataSource_.size(); i-- > 0;) {
        auto question = asQuestion(dataSource_[i]);
        if (question && question->featured) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i) + 1, 0);
    }
    return std::nullopt;
}

std::optional<NSIndexPath> ZUNExpertHelpTableViewController::indexPathForFirstUploadFailedQuestion() {
    for (std::size_t i = 0; i < dataSource_.size(); ++i)
        if (asUploader(dataSource_[i])) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0);
    return std::nullopt;
}

std::optional<NSIndexPath> ZUNExpertHelpTableViewController::afterIndexPathForLastUploadFailedQuestion() {
    for (std::size_t i = dataSource_.size(); i-- > 0;)
        if (asUploader(dataSource_[i])) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i) + 1, 0);
    return std::nullopt;
}

std::optional<NSIndexPath> ZUNExpertHelpTableViewController::indexPathForData(const Row& data) {
    for (std::size_t i = 0; i < dataSource_.size(); ++i)
        if (dataSource_[i] == data) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0);
    return std::nullopt;
}

void ZUNExpertHelpTableViewController::insertData(const Row& data, NSIndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) > dataSource_.size()) return;
    dataSource_.insert(dataSource_.begin() + indexPath.row, data);
}

void ZUNExpertHelpTableViewController::removeDataAtIndexPath(NSIndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    dataSource_.erase(dataSource_.begin() + indexPath.row);
}

void ZUNExpertHelpTableViewController::removeUploader(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto path = indexPathForData(uploader);
    uploader->cancel();
    if (!path) return;
    removeDataAtIndexPath(*path);
    auto table = tableView();
    table->deleteRowsAtIndexPaths({*path}, UITableViewRowAnimationNone);
    if (dataSource_.empty()) {
        setZun_infiniteScrollingEnabled(*table, false);
        showEmptyState();
    }
}

// --- Empty state ---

void ZUNExpertHelpTableViewController::setupTableFootView() {
    auto table = tableView();
    if (!table->tableFooterView() || !footerView_) {
        const auto screen = UIScreen::mainScreen()->bounds().size;
        const auto& header = table->tableHeaderView();
        const CGFloat headerHeight = header ? header->frame().size.height : 0;
        const CGFloat height = std::max<CGFloat>(0, screen.height - headerHeight - css_->topBarHeight());
        footerView_ = std::make_shared<UIView>(CGRectMake(0, 0, screen.width, height));
        cellEmptyTipsView_ = ZUNLoadingView::initWithFrame(
            footerView_->bounds(), footerView_,
            std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNExpertHelpTableViewController>()));
        cellEmptyTipsView_->setEmptyTapEnabled(true);
    }
}

void ZUNExpertHelpTableViewController::showEmptyState() {
    if (!isViewLoaded()) return;
    setupTableFootView();
    tableView()->setTableFooterView(footerView_);
    cellEmptyTipsView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
}

void ZUNExpertHelpTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    handleQuestioningAskingAction();
}

// --- Table ---

NSInteger ZUNExpertHelpTableViewController::numberOfSectionsInTableView(UITableView&) {
    return isLoadHomePageSuccess_ ? 1 : 0;
}

NSInteger ZUNExpertHelpTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    if (!isLoadHomePageSuccess_) return 0;
    return currentIndex_ == 0 ? 1 : static_cast<NSInteger>(dataSource_.size());
}

std::shared_ptr<UITableViewCell> ZUNExpertHelpTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                         NSIndexPath indexPath) {
    if (currentIndex_ == 0) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kPlainCellIdentifier, indexPath);
        setupArticleViewWithContainerView(cell->contentView());
        setArticleViewControllerYOffset();
        return cell;
    }
    const Row row = static_cast<std::size_t>(indexPath.row) < dataSource_.size() ? dataSource_[indexPath.row] : nullptr;
    if (row == refreshPlaceholder())
        return tableView.dequeueReusableCellWithIdentifier(kRoundCatCellIdentifier, indexPath);
    auto cell = tableView.dequeueReusableCellWithIdentifier(kQuestionCellIdentifier, indexPath);
    if (auto questionCell = std::dynamic_pointer_cast<ZUNExpertHelpTableViewCell>(cell))
        configureQuestionCell(*questionCell, row, indexPath);
    return cell;
}

void ZUNExpertHelpTableViewController::configureQuestionCell(ZUNExpertHelpTableViewCell& cell, const Row& row,
                                                             NSIndexPath indexPath) {
    cell.topSeperatorLineView()->setAlpha(indexPath.row == 0 ? 0 : 1);
    const auto& questionView = cell.questionView();
    questionView->shouldRemoveWhitespace = true;
    cell.updateInfo(row, expertTag_);
    std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
    auto& controllers = imageUploaderDisplayControllersForCell(cell);
    if (auto question = asQuestion(row)) {
        std::weak_ptr<ZUNExpertHelpQuestionSnapshotModel> weakQuestion = question;
        questionView->touchAvatarBlock = [weakSelf, weakQuestion] {
            auto list = weakSelf.lock();
            auto asked = weakQuestion.lock();
            if (!list || !asked || !asked->user || !asked->user->userId) return;
            auto container = list->containerViewController.lock();
            gotoUserHomePageWithUid(container ? container : std::static_pointer_cast<UIViewController>(list),
                                    *asked->user->userId);
        };
        questionView->touchRemoveButtonBlock = nullptr;
        std::vector<std::string> urls = question->images;
        controllers.first->setImageUploaders(uploadersForURLs(Json(urls)));
        controllers.second->setImageUploaders(
            uploadersForURLs(question->answer.is_object() ? question->answer.value("images", Json::array()) : Json()));
    } else if (auto uploader = asUploader(row)) {
        std::weak_ptr<ZUNExpertHelpQuestionUploader> weakUploader = uploader;
        questionView->touchAvatarBlock = nullptr;
        questionView->touchRemoveButtonBlock = [weakSelf, weakUploader] {
            auto list = weakSelf.lock();
            auto queued = weakUploader.lock();
            if (list && queued) list->removeUploader(queued);
        };
        controllers.first->setImageUploaders(uploader->images());
        controllers.second->setImageUploaders({});
    }
}

ZUNExpertHelpTableViewController::DisplayControllers&
ZUNExpertHelpTableViewController::imageUploaderDisplayControllersForCell(ZUNExpertHelpTableViewCell& cell) {
    auto found = imageUploaderDisplayControllers_.find(&cell);
    if (found != imageUploaderDisplayControllers_.end()) return found->second;
    auto owner = self<UIViewController>();
    DisplayControllers pair{ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
                                owner, cell.questionView()->imagesCollectionView()),
                            ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
                                owner, cell.answerImagesCollectionView())};
    return imageUploaderDisplayControllers_.emplace(&cell, std::move(pair)).first->second;
}

void ZUNExpertHelpTableViewController::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    imageUploaderDisplayControllers_.erase(&cell);
}

CGFloat ZUNExpertHelpTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (!isLoadHomePageSuccess_) return 0;
    if (currentIndex_ == 0) return introductionRowHeight();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return 0;
    return getHeight(dataSource_[indexPath.row]);
}

CGFloat ZUNExpertHelpTableViewController::getHeight(const Row& row) const {
    if (!isLoadHomePageSuccess_) return 0;
    if (row == refreshPlaceholder()) return u(111);
    const double W = screenWidth();
    if (auto uploader = asUploader(row))
        return std::round(ZUNExpertHelpQuestionView::estimatedHeightWithData(row, W, false, true) + u(32));
    auto question = asQuestion(row);
    if (!question) return 0;
    const double E = ZUNExpertHelpQuestionView::estimatedHeightWithData(row, W, false, true);
    const Json& answer = question->answer;
    std::string text;
    if (answer.is_object() && answer.contains("content") && answer["content"].is_string())
        text = answer["content"].get<std::string>();
    double height = 0;
    if (text.empty()) {
        height = E + u(32);
    } else {
        const std::string shown = std::string(question->expert ? ZUNExpertHelpTableViewCell::kExpertTagPrefix : "") +
                                  deleteWhitespaceAndNewline(text);
        const auto& css = ZUNStyleSheet::currentStyleSheet();
        const NSAttributedString measured(shown, NSAttributeDictionary{{NSFontAttributeName, css->fontOfH3()}});
        const double T = zun_estimatedHeight(measured, W - u(64), 0);
        height = E + 3 * u(32) + std::min(T, u(115));
    }
    if (answer.is_object() && answer.contains("images") && answer["images"].is_array() && !answer["images"].empty()) {
        const auto& expertSheet = ZUNExpertHelpStyleSheet::currentStyleSheet();
        height += expertSheet->lengthOfVerticalSpacing1() + expertSheet->questionImageSize();
    }
    return std::round(height);
}

void ZUNExpertHelpTableViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (isReloading_ && indexPath.row == 0) return;
    if (currentIndex_ == 0) return;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    auto question = asQuestion(dataSource_[indexPath.row]);
    if (!question || !question->identifier) return;
    auto screen = ZUNScreenRegistry::make(
        kQuestionDetailScreen, Json{{"expert_help_id", helpId_}, {"expert_help_question_id", *question->identifier}});
    if (!screen) return;  // recorded as not available by the registry
    if (auto detail = std::dynamic_pointer_cast<ZUNExpertHelpQuestionDetailViewController>(screen)) {
        std::weak_ptr<ZUNExpertHelpTableViewController> weakSelf = self<ZUNExpertHelpTableViewController>();
        std::weak_ptr<ZUNExpertHelpQuestionSnapshotModel> weakQuestion = question;
        detail->totalCommentCountChangedBlock = [weakSelf, weakQuestion](std::uint64_t count) {
            auto list = weakSelf.lock();
            auto shown = weakQuestion.lock();
            if (!list || !shown) return;
            shown->commentCount = static_cast<std::int64_t>(count);
            list->reloadQuestionRow(shown);
        };
    }
    auto container = containerViewController.lock();
    auto navigation = container ? container->navigationController() : navigationController();
    if (navigation) navigation->pushViewController(screen, true);
}

void ZUNExpertHelpTableViewController::reloadQuestionRow(const Row& question) {
    if (currentIndex_ != 1 || !isViewLoaded()) return;
    if (auto path = indexPathForData(question))
        tableView()->reloadRowsAtIndexPaths({*path}, UITableViewRowAnimationNone);
}

void ZUNExpertHelpTableViewController::questionDeleted(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || info.value(kQuestionDeletedHelpIdKey, Json()) != Json(helpId_)) return;
    const Json questionId = info.value(kQuestionDeletedQuestionIdKey, Json());
    if (!questionId.is_string()) return;
    for (std::size_t i = 0; i < dataSource_.size(); ++i) {
        auto question = asQuestion(dataSource_[i]);
        if (!question || question->identifier != questionId.get<std::string>()) continue;
        dataSource_.erase(dataSource_.begin() + static_cast<long>(i));
        if (currentIndex_ == 1 && isViewLoaded())
            tableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0)},
                                                UITableViewRowAnimationAutomatic);
        return;
    }
}
