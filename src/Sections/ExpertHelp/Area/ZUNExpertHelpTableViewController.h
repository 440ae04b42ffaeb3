#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/ExpertHelp/ViewController/ZUNQuestionAskingAction.h"

class NSNotification;
class ZUNExpertHelpJoinedModel;
class ZUNExpertHelpModel;
class ZUNExpertHelpQuestionSnapshotModel;
class ZUNExpertHelpTableHeaderView;
class ZUNExpertHelpTableSectionView;
class ZUNExpertHelpQuestionUploader;
class ZUNExpertHelpQuestionsModel;
class ZUNExpertHelpTableViewCell;
class ZUNHTTPInterfaceManager;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNStyleSheet;
class ZUNWebViewController;

// The question list of an expert area (the page's embedded list): one
// section; in the introduction tab (currentIndex 0) one row, in the questions
// tab (1) one row per row object: posted questions in the server's order
// (featured ones first), the current user's questions still sending or
// stored after a failed upload (placed after the featured ones), and, while
// a refresh runs, a placeholder row at the top.
//
// Pages of 10 questions (GET "/expert-help/<help id>/questions/" with "start"
// and "span"); the load-more footer asks for the next one. A first page or a
// refresh merges the stored failed questions of the current user and area
// (ZUNExpertHelpQuestionUploaderDatabase) after the featured questions and
// sends each again; the store answers the live uploader of a row while it
// lives and a running uploader ignores upload(), so a question is never sent
// twice at once. Removing a failed question's row cancels its uploader (its
// stored copy goes with it).
//
// The empty state ("快来提问吧！") and the footer follow the latest page
// received: one watch of each kind for the list's life, not one per page.
//
// Header, tabs and introduction (ZUNExpertHelpTableViewController+Header.cpp):
// once the area has loaded the page sets up, in this order, the tab strip
// (the header of section 0), the table header (banner, topic, expert,
// participants), fills the header and loads the participants. The list
// opens on the tab of the user-defaults key "PopTips" (the introduction
// until the questions tab was once selected on this installation); a second
// tap on the questions tab refreshes; each tab keeps its own scroll
// position. The introduction row hosts the local page "expert_intro.html"
// (made the first time the row shows), as high as the page's content.
//
// Asking goes through the list's own ZUNQuestionAskingAction (made with the
// list, which keeps it): the floating button and the empty state start its
// handle(), and queued questions are sent through its uploadQuestion(); the
// list is the action's ZUNQuestionAskingTable.
//
// Main thread only; request callbacks and delayed refresh steps hold the
// list weakly.
class ZUNExpertHelpTableViewController : public ZUNUITableViewController,
                                         public ZUNLoadingViewDelegate,
                                         public ZUNQuestionAskingTable {
public:
    using Row = std::shared_ptr<NSObject>;
    using QuestionsSuccess = std::function<void(const std::shared_ptr<ZUNExpertHelpQuestionsModel>&)>;
    using QuestionsFailure = std::function<void()>;

    static constexpr NSInteger kPageSpan = 10;
    static constexpr const char* kQuestionCellIdentifier = "ZUNExpertHelpTableViewCell";
    static constexpr const char* kPlainCellIdentifier = "UITableViewCell";
    static constexpr const char* kRoundCatCellIdentifier = "ZUNExpertHelpRoundCatTableViewCell";
    static constexpr const char* kEmptyTitle = "快来提问吧！";
    static constexpr const char* kLoadFailedText = "加载失败";
    // Posted by the question detail screen when a question was deleted.
    static constexpr const char* kQuestionDeletedNotification =
        "ZUNExpertHelpQuestionDetailViewControllerQuestionDeletedNotificationName";
    static constexpr const char* kQuestionDeletedHelpIdKey =
        "ZUNExpertHelpQuestionDetailViewControllerQuestionDeletedNotificationHelpIdKey";
    static constexpr const char* kQuestionDeletedQuestionIdKey =
        "ZUNExpertHelpQuestionDetailViewControllerQuestionDeletedNotificationQuestionIdKey";
    // The screens opened by name (not available until they are registered).
    static constexpr const char* kQuestionDetailScreen = "ZUNExpertHelpQuestionDetailViewController";

    static std::shared_ptr<ZUNExpertHelpTableViewController> initWithHelpId(
        const std::string& helpId, const std::shared_ptr<UIViewController>& containerViewController);
    ZUNExpertHelpTableViewController(PassKey<ZUNExpertHelpTableViewController>, std::string helpId);
    ~ZUNExpertHelpTableViewController() override;

    const std::string& helpId() const { return helpId_; }
    std::weak_ptr<UIViewController> containerViewController;
    std::string expertId() override { return expertId_; }
    void setExpertId(std::string expertId) { expertId_ = std::move(expertId); }
    std::string gameId;
    std::string articleId;
    const std::string& expertTag() const { return expertTag_; }
    NSInteger start() const { return start_; }
    const std::vector<Row>& dataSource() const { return dataSource_; }
    // The row object of the refresh placeholder.
    static const Row& refreshPlaceholder();

    long questionCount() override { return questionCount_; }
    // Also tells questionCountChangedBlock.
    void setQuestionCount(long count) override;
    // Told of every new question count (the tab strip shows it).
    std::function<void(std::int64_t)> questionCountChangedBlock;
    long currentIndex() override { return currentIndex_; }
    void setCurrentIndex(NSInteger index);
    // Shows the questions (currentIndex 1) and reloads the table.
    void switchToQuestionZone() override;
    bool isLoadHomePageSuccess() const { return isLoadHomePageSuccess_; }
    void setIsLoadHomePageSuccess(bool success);
    bool isReloading() const { return isReloading_; }

    // The list's asking action.
    const std::shared_ptr<ZUNQuestionAskingAction>& questionAskingAction() const { return questionAskingAction_; }

    // Loading.
    void loadFistPageQuestion();
    void loadMoreQuestions();
    void loadQuestionsWithStart(NSInteger start, NSInteger span, bool needReload, QuestionsSuccess success,
                                QuestionsFailure failure);
    void setupWithQuestions(const std::shared_ptr<ZUNExpertHelpQuestionsModel>& page, bool needUpload);
    void addQuestions(const std::shared_ptr<ZUNExpertHelpQuestionsModel>& page);
    void refreshData();

    // Asking and uploads: the asking action's handle() and uploadQuestion().
    void handleQuestioningAskingAction();
    void uploadQuestion(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader, bool needInsert);
    // ZUNQuestionAskingTable.
    std::optional<NSIndexPath> afterIndexPathForLastFeaturedQuestion() override;
    std::optional<NSIndexPath> indexPathForFirstUploadFailedQuestion() override;
    std::optional<NSIndexPath> afterIndexPathForLastUploadFailedQuestion() override;
    std::optional<NSIndexPath> indexPathForData(const Row& data) override;
    void insertData(const Row& data, NSIndexPath indexPath) override;
    void removeDataAtIndexPath(NSIndexPath indexPath) override;
    long countOfCell() override { return static_cast<long>(dataSource_.size()); }
    std::shared_ptr<UITableView> tableView() override { return ZUNUITableViewController::tableView(); }
    bool successRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath, std::function<void()> block) override;
    void failRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath) override;
    // Cancels a queued question and removes its row (the remove button).
    void removeUploader(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader);

    // The row's height in the questions tab (0 before the area has loaded).
    CGFloat getHeight(const Row& row) const;
    // --- Header, tabs and introduction ---
    static constexpr const char* kIntroductionTabTitle = "大神介绍";
    static constexpr const char* kIntroductionTemplateFolder = "html://html/ps/html";
    static constexpr const char* kIntroductionTemplate = "expert_intro.html";
    const std::shared_ptr<ZUNExpertHelpTableHeaderView>& headerView() const { return headerView_; }
    double heightOfHeadView() const { return heightOfHeadView_; }
    // The area's title (the page shows it as its title).
    const std::string& titleName() const { return titleName_; }
    const std::shared_ptr<ZUNExpertHelpTableSectionView>& firstSectionView() const { return firstSectionView_; }
    // The introduction page, once the introduction row was shown.
    const std::shared_ptr<ZUNWebViewController>& articleViewController() const { return articleViewController_; }
    // The last vertical offset in each tab; -0.01 until first scrolled.
    double introduceYOffset() const { return introduceYOffset_; }
    double qaYOffset() const { return qaYOffset_; }
    // Tab titles: the tab title when not empty, else "大神介绍"; "问答专区".
    void setupTableSectionView(const std::optional<std::string>& tabTitle);
    // The header at (0, 0, screen width, 450), its more button hidden with
    // hidden or when an area list is on the navigation stack.
    void setupTableHeaderViewWithHiddenMoreButton(bool hidden);
    void updateHeaderWithInfo(const std::shared_ptr<ZUNExpertHelpModel>& model);
    // GET "/expert-help/<help id>/users/abstract"; the answer reaches the
    // header once the area has loaded, a failure at once (no participants).
    void loadJoinedInfo();
    std::function<void(long)> getIndexChangeBlock();
    // The introduction page plays full screen.
    bool isFullScreen() const;
    void setupArticleViewWithContainerView(const std::shared_ptr<UIView>& view);
    void setArticleViewControllerYOffset();
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, NSInteger section) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // The empty state as the table's footer.
    std::shared_ptr<ZUNLoadingView> cellEmptyTipsView() const { return cellEmptyTipsView_; }

    void viewDidLoad() override;
    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

private:
    using DisplayControllers = std::pair<std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>,
                                         std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>>;
    DisplayControllers& imageUploaderDisplayControllersForCell(ZUNExpertHelpTableViewCell& cell);
    void configureQuestionCell(ZUNExpertHelpTableViewCell& cell, const Row& row, NSIndexPath indexPath);
    void setupTableFootView();
    void showEmptyState();
    // The two watches, evaluated for the latest page received.
    void evaluateEmptyStateWatch();
    void evaluateReloadWatch();
    void questionDeleted(const NSNotification& notification);
    // Reloads the row of a posted question while the questions are shown.
    void reloadQuestionRow(const Row& question);
    // The introduction page's content height changed (or was first seen).
    void introductionContentSizeChanged();
    CGFloat introductionRowHeight() const;
    void applyPendingJoinedInfo();

    const std::string helpId_;
    std::shared_ptr<ZUNHTTPInterfaceManager> manager_;
    std::shared_ptr<ZUNQuestionAskingAction> questionAskingAction_;
    std::string expertId_;
    ZUNStyleSheet* css_ = nullptr;
    std::vector<Row> dataSource_;
    NSInteger start_ = 0;
    std::int64_t questionCount_ = 0;
    NSInteger currentIndex_ = 0;
    bool isLoadHomePageSuccess_ = false;
    bool isReloading_ = false;
    std::string expertTag_;
    // The size of the latest page that started the watches (none before one).
    std::optional<std::size_t> watchedPageSize_;
    bool reloadWatchOn_ = false;
    std::map<const UITableViewCell*, DisplayControllers> imageUploaderDisplayControllers_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<ZUNLoadingView> cellEmptyTipsView_;

    std::shared_ptr<ZUNExpertHelpTableHeaderView> headerView_;
    double heightOfHeadView_ = 0;
    std::string titleName_;
    std::shared_ptr<ZUNExpertHelpTableSectionView> firstSectionView_;
    std::shared_ptr<ZUNWebViewController> articleViewController_;
    double introduceYOffset_ = -0.01;
    double qaYOffset_ = -0.01;
    // Participants that arrived before the area had loaded.
    std::shared_ptr<ZUNExpertHelpJoinedModel> pendingJoinedInfo_;
};
