#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "FakeFileUploadService.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/ExpertHelp/ViewController/ZUNExpertHelpUploadQuestionViewController.h"
#include "Sections/ExpertHelp/ViewController/ZUNQuestionAskingAction.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpConfigModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpDraftLoader.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "TextTyping.h"

namespace {

using Uploader = std::shared_ptr<ZUNExpertHelpQuestionUploader>;
using Question = std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>;

Json postedJSON(const std::string& id, bool featured) {
    return Json{{"_id", id}, {"content", "posted " + id}, {"featured", featured}, {"expert_help_id", "h1"}};
}

Question posted(const std::string& id, bool featured) {
    return ZUNExpertHelpQuestionSnapshotModel::modelFromJSON(postedJSON(id, featured));
}

// What rows hold: "f:<id>" featured, "p:<id>" posted, "q:<content>" queued.
std::vector<std::string> rowsOf(const std::vector<std::shared_ptr<NSObject>>& data) {
    std::vector<std::string> out;
    for (const auto& object : data) {
        if (auto q = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(object))
            out.push_back((q->featured ? "f:" : "p:") + q->identifier.value_or("?"));
        else if (auto u = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(object))
            out.push_back("q:" + u->content());
    }
    return out;
}

// A question table screen as small as the action needs: one list in section
// 0, a plain cell per row; a visible question "shows its success" for 0.5 s
// before the finishing step runs.
class QuestionTable : public UIViewController, public ZUNQuestionAskingTable, public UITableViewDataSource {
public:
    std::vector<std::shared_ptr<NSObject>> data;
    long count = 0;
    long index = 1;
    std::vector<std::string> events;

    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        table_ = std::make_shared<UITableView>(view()->bounds());
        table_->registerClass<UITableViewCell>("q");
        table_->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(self<UIViewController>()));
        view()->addSubview(table_);
    }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return static_cast<NSInteger>(data.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath) override {
        return tableView.dequeueReusableCellWithIdentifier("q");
    }

    std::optional<NSIndexPath> afterIndexPathForLastFeaturedQuestion() override {
        std::optional<NSIndexPath> after;
        for (std::size_t i = 0; i < data.size(); ++i) {
            auto q = std::dynamic_pointer_cast<ZUNExpertHelpQuestionSnapshotModel>(data[i]);
            if (q && q->featured) after = NSIndexPath::indexPathForRow(static_cast<NSInteger>(i) + 1, 0);
        }
        return after;
    }
    std::optional<NSIndexPath> indexPathForFirstUploadFailedQuestion() override {
        for (std::size_t i = 0; i < data.size(); ++i)
            if (std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data[i]))
                return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0);
        return std::nullopt;
    }
    std::optional<NSIndexPath> afterIndexPathForLastUploadFailedQuestion() override {
        std::optional<NSIndexPath> after;
        for (std::size_t i = 0; i < data.size(); ++i)
            if (std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(data[i]))
                after = NSIndexPath::indexPathForRow(static_cast<NSInteger>(i) + 1, 0);
        return after;
    }
    std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& object) override {
        for (std::size_t i = 0; i < data.size(); ++i)
            if (data[i] == object) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0);
        return std::nullopt;
    }
    void insertData(const std::shared_ptr<NSObject>& object, NSIndexPath path) override {
        if (path.row <= static_cast<NSInteger>(data.size())) data.insert(data.begin() + path.row, object);
    }
    void removeDataAtIndexPath(NSIndexPath path) override {
        if (path.row < static_cast<NSInteger>(data.size())) data.erase(data.begin() + path.row);
    }
    long countOfCell() override { return static_cast<long>(data.size()); }
    long questionCount() override { return count; }
    void setQuestionCount(long value) override { count = value; }
    long currentIndex() override { return index; }
    void switchToQuestionZone() override {
        index = 1;
        events.push_back("switched");
        table_->reloadData();
    }
    std::string expertId() override { return "expert-1"; }
    std::shared_ptr<UITableView> tableView() override { return table_; }
    bool successRetryingVisibleQuestionAtIndexPath(NSIndexPath path, std::function<void()> block) override {
        if (!table_->cellForRowAtIndexPath(path)) return false;
        events.push_back("success shown at " + std::to_string(path.row));
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 2), dispatch_get_main_queue(), block);
        return true;
    }
    void failRetryingVisibleQuestionAtIndexPath(NSIndexPath path) override {
        if (table_->cellForRowAtIndexPath(path)) events.push_back("failed at " + std::to_string(path.row));
    }

    std::vector<std::string> rows() const { return rowsOf(data); }

private:
    std::shared_ptr<UITableView> table_;
};

// An area's question table against the fake application server and file
// service, a logged-in asker and the wall clock at a known second.
class AskingQuestion : public ApplicationServerTest {
public:
    static constexpr double kStart = 1'800'000'000;

    void SetUp() override {
        ApplicationServerTest::SetUp();
        expertUseFileService(server, files, sandboxRoot() / "AppBundle");
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u1";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        PlatformClock::setWallTime(kStart);
        table = std::make_shared<QuestionTable>();
        window->setRootViewController(table);
        window->makeKeyAndVisible();
        runUntilIdle();
        presenter = table;
        action = ZUNQuestionAskingAction::initWithHelpId("h1", table);
    }
    void TearDown() override {
        if (auto composer = this->composer()) composer->textView()->resignFirstResponder();
        EXPECT_TRUE(expertWaitForStoreQueue());
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        ApplicationServerTest::TearDown();
    }
    void pump() { settleScreens(); }
    // The composer on screen, if any.
    std::shared_ptr<ZUNExpertHelpUploadQuestionViewController> composer() const {
        auto wrapper =
            std::dynamic_pointer_cast<ZUNSlipTransitionWrapperViewController>(presenter->presentedViewController());
        return wrapper ? std::dynamic_pointer_cast<ZUNExpertHelpUploadQuestionViewController>(
                             wrapper->contentViewController())
                       : nullptr;
    }
    // Asks through an action; the composer that opened, if any.
    std::shared_ptr<ZUNExpertHelpUploadQuestionViewController> ask(ZUNQuestionAskingAction& asking) {
        asking.handle();
        pump();
        return composer();
    }
    void send(const std::string& text) {
        auto open = composer();
        ASSERT_TRUE(open);
        typeCharacters(*open->textView(), text);
        open->touchSendButton();
        pump();
        ASSERT_FALSE(composer());
    }
    void cancel() {
        auto open = composer();
        ASSERT_TRUE(open);
        open->touchCancelButton();
        pump();
        ASSERT_FALSE(composer());
    }
    Uploader queued(std::size_t row) const {
        return std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(table->data.at(row));
    }
    bool uploadsEnded() const {
        for (const auto& object : table->data)
            if (auto u = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(object); u && u->uploading())
                return false;
        return true;
    }

    FakeFileUploadService files;
    FakeExpertHelpRoutes routes{server, "h1", files.baseURL()};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<QuestionTable> table;
    // Where the composer opens.
    std::shared_ptr<UIViewController> presenter;
    std::shared_ptr<ZUNQuestionAskingAction> action;
};

// The interval between two questions, counted across areas from the last
// send only, also with the clock set back. Each row sets the wall clock,
// asks in an area and sends, cancels or expects the refusal. Each question
// sent is posted before the next row, so that no post's outcome lands on a
// later row's hint.
TEST_F(AskingQuestion, OneQuestionPerIntervalAnywhere) {
    FakeExpertHelpRoutes otherRoutes(server, "h2", files.baseURL());
    auto otherArea = ZUNQuestionAskingAction::initWithHelpId("h2", table);
    enum class Then { Send, Cancel, Refused };
    struct Step {
        const char* name;
        double at;  // seconds after kStart
        bool inOtherArea;
        Then then;
    };
    const Step steps[] = {
        {"first question after installation", 0, false, Then::Cancel},
        {"a cancel stores nothing: open again at once", 1, false, Then::Send},
        {"10 s after the send", 10, false, Then::Refused},
        {"another area, 20 s after", 20, true, Then::Refused},
        {"29.9 s after", 29.9, false, Then::Refused},
        {"30 s after, in another area", 30, true, Then::Send},
        {"clock set back 100 s", -100, false, Then::Refused},
        {"29.5 s after the stamp", 29.5, false, Then::Refused},
        {"at the stamp plus 30 s", 30, false, Then::Cancel},
    };
    const auto defaults = NSUserDefaults::standardUserDefaults();
    int sent = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const Json stampBefore = defaults->objectForKey(ZUNQuestionAskingAction::kTimeStampKey);
        // Times count from the last send (from kStart before any).
        const double now = (stampBefore.is_number() ? stampBefore.get<double>() : kStart) + step.at;
        PlatformClock::setWallTime(now);
        auto opened = ask(step.inOtherArea ? *otherArea : *action);
        if (step.then == Then::Refused) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("您提问太快了，请休息一下！"));
            ZUNProgressHUD::dismiss();
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->helpId(), step.inOtherArea ? "h2" : "h1");
        if (step.then == Then::Cancel) {
            cancel();
            EXPECT_EQ(defaults->objectForKey(ZUNQuestionAskingAction::kTimeStampKey), stampBefore);
        } else {
            send("这是第" + std::to_string(++sent) + "个问题吗");
            // The time of the send (the wall clock moves with the animations).
            const Json stamp = defaults->objectForKey(ZUNQuestionAskingAction::kTimeStampKey);
            ASSERT_TRUE(stamp.is_number());
            EXPECT_GT(stamp.get<double>(), now);
            EXPECT_LT(stamp.get<double>(), now + 5);
            ASSERT_TRUE(settle([&] { return uploadsEnded(); }, 60));
        }
    }
    EXPECT_EQ(routes.postCount() + otherRoutes.postCount(), 2u);
}

// The package's settings replace the shipped ones: interval and hint.
TEST_F(AskingQuestion, TheIntervalAndHintComeFromThePackage) {
    const std::filesystem::path file =
        std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "config/misc/expert_help.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << R"({"interval": 120, "interval_hint": "两分钟一问"})";
    ASSERT_TRUE(ask(*action));
    send("第一个问题来了");
    const double stamp =
        NSUserDefaults::standardUserDefaults()->objectForKey(ZUNQuestionAskingAction::kTimeStampKey).get<double>();
    PlatformClock::setWallTime(stamp + 90);
    EXPECT_FALSE(ask(*action));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("两分钟一问"));
    PlatformClock::setWallTime(stamp + 120);
    EXPECT_TRUE(ask(*action));
    cancel();
    ASSERT_TRUE(settle([&] { return uploadsEnded(); }, 60));
}

// Where a new question shows, and where it goes once posted: below the
// featured questions (else above the queued ones, else at the top), then
// after the queued ones; the count grows by one.
TEST_F(AskingQuestion, ANewQuestionGoesBelowTheFeaturedOnes) {
    auto stored = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", "stored one", "u1", {}, -1);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<NSObject>> rows;
        std::vector<std::string> pending;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"featured, queued and posted",
         {posted("f1", true), posted("f2", true), stored, posted("p1", false)},
         {"f:f1", "f:f2", "q:new question?", "q:stored one", "p:p1"},
         {"f:f1", "f:f2", "q:stored one", "p:q1", "p:p1"}},
        {"no featured: above the queued",
         {stored, posted("p1", false)},
         {"q:new question?", "q:stored one", "p:p1"},
         {"q:stored one", "p:q2", "p:p1"}},
        {"only posted: at the top", {posted("p1", false)}, {"q:new question?", "p:p1"}, {"p:q3", "p:p1"}},
    };
    double at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->data = c.rows;
        table->count = 5;
        table->tableView()->reloadData();
        table->events.clear();
        PlatformClock::setWallTime(kStart + at);
        at += 60;
        ASSERT_TRUE(ask(*action));
        server.holdRoute("POST", routes.questionsPath());
        send("new question?");
        EXPECT_EQ(table->rows(), c.pending);
        server.releaseRoute("POST", routes.questionsPath());
        ASSERT_TRUE(settle([&] { return table->count == 6; }, 60));
        // The visible row shows its success first; then it moves.
        pump();
        EXPECT_EQ(table->rows(), c.posted);
        EXPECT_EQ(table->count, 6);
        ASSERT_FALSE(table->events.empty());
        EXPECT_EQ(table->events.front().rfind("success shown at", 0), 0u);
        EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.posted.size()));
    }
    EXPECT_EQ(routes.postCount(), 3u);
}

// A row inserted above while the posted question shows its success moves
// it: the finishing step finds it again and never takes the other row.
TEST_F(AskingQuestion, ARowInsertedDuringTheSuccessDisplayIsKept) {
    table->data = {posted("p1", false)};
    table->tableView()->reloadData();
    ASSERT_TRUE(ask(*action));
    send("先发的问题");
    ASSERT_TRUE(settle([&] { return table->count == 1; }, 60));
    ASSERT_EQ(table->events, (std::vector<std::string>{"success shown at 0"}));
    auto other = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", "后来的", "u1", {}, -1);
    table->insertData(other, NSIndexPath::indexPathForRow(0, 0));
    table->tableView()->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimationNone);
    pump();
    EXPECT_EQ(table->rows(), (std::vector<std::string>{"q:后来的", "p:q1", "p:p1"}));
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 3);
}

// A failed upload on the question tab says so, keeps the failed row and
// stores it for resending; on the introduction tab nothing is said.
TEST_F(AskingQuestion, AFailedQuestionStaysAndIsStored) {
    double at = 1000;
    for (long tab : {1L, 0L}) {
        SCOPED_TRACE(tab);
        table->index = tab;
        table->data = {posted("p1", false)};
        table->tableView()->reloadData();
        table->events.clear();
        ZUNProgressHUD::dismiss();
        PlatformClock::setWallTime(kStart + (at += 100));
        server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
        ASSERT_TRUE(ask(*action));
        send("一定会失败的问题");
        ASSERT_TRUE(settle([&] { return uploadsEnded(); }, 60));
        ASSERT_TRUE(expertWaitForStoreQueue());
        EXPECT_EQ(table->rows(), (std::vector<std::string>{"q:一定会失败的问题", "p:p1"}));
        EXPECT_FALSE(queued(0)->firstTry());
        EXPECT_EQ(queued(0)->expertId, std::optional<std::string>("expert-1"));
        EXPECT_GE(queued(0)->identifier(), 0);
        if (tab == 1) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("提问发布失败"));
            EXPECT_EQ(table->events, (std::vector<std::string>{"failed at 0"}));
        } else {
            EXPECT_FALSE(ZUNProgressHUD::isVisible());
            EXPECT_TRUE(table->events.empty());
        }
        const auto stored = ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId("u1", "h1");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->back().get(), queued(0).get());  // the live uploader of its row
    }
    server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::None);

    // Resent with its row (no new row), posted once even when asked twice at once.
    const auto failed = queued(0);
    const std::size_t postsBefore = routes.postCount();
    action->uploadQuestion(failed, false);
    action->uploadQuestion(failed, false);
    ASSERT_TRUE(settle([&] { return table->rows().front() != "q:一定会失败的问题"; }, 60));
    EXPECT_EQ(routes.postCount(), postsBefore + 1);
    EXPECT_EQ(table->rows().size(), 2u);
}

// A question sent with its draft's picture while the file service fails: the
// draft goes with its local copy, and the failed question is stored with a
// copy of its own that is still there after a restart.
TEST_F(AskingQuestion, AQuestionSentFromItsDraftKeepsThePicture) {
    ASSERT_TRUE(expertRunInBackground([] {
        ASSERT_TRUE(ZUNExpertHelpQuestionUploaderDatabase::saveDraft(ZUNExpertHelpDraftLoader{
            {ZUNImageUploader::initWithImage(expertTestPhoto(40, 30))}, "草稿里的问题", "h1", "u1"}));
    }));
    ASSERT_EQ(expertLocalPictureCount(), 1u);
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    auto composer = ask(*action);
    ASSERT_TRUE(composer);
    ASSERT_TRUE(runUntil([&] { return composer->draftLoaded(); }, 30));
    ASSERT_EQ(composer->images().size(), 1u);
    composer->touchSendButton();
    pump();
    ASSERT_TRUE(settle([&] { return uploadsEnded(); }, 60));
    ASSERT_TRUE(expertWaitForStoreQueue());
    std::atomic<bool> drafts{false};
    dispatch_async(ZUNExpertHelpUploadQuestionViewController::draftQueue(), [&] { drafts = true; });
    ASSERT_TRUE(runUntil([&] { return drafts.load(); }, 30));
    EXPECT_FALSE(ZUNExpertHelpQuestionUploaderDatabase::draftWithUserId("u1", "h1"));

    const auto rows = expertStoredRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(expertLocalPictureCount(), 1u);
    EXPECT_EQ(rows[0].draft, 0);
    table->data.clear();
    std::vector<std::shared_ptr<ZUNImageUploader>> pictures;
    ASSERT_TRUE(expertRunInBackground([&] {
        // As after a restart: the stored row read into a new uploader.
        auto stored = ZUNImageUploader::imageLoadersFromDatabaseString(rows[0].images.value_or(""));
        for (const auto& picture : stored) picture->fetchLocalImage();
        pictures = stored;
    }));
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures[0]->localURL());
    EXPECT_TRUE(std::filesystem::exists(pictures[0]->localURL()->path()));
    EXPECT_TRUE(pictures[0]->image());
}

// The first question of an empty list: the empty-list footer goes, load-more
// comes back, and the only row comes from a reload. Posted while the
// introduction tab is shown, the screen switches to the questions.
TEST_F(AskingQuestion, TheFirstQuestionOfAnEmptyListWhileTheIntroductionShows) {
    table->index = 0;
    table->tableView()->setTableFooterView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
    setZun_infiniteScrollingEnabled(*table->tableView(), false);
    ASSERT_TRUE(ask(*action));
    // The server holds the post's answer, so the queued row is still there
    // when it is checked.
    server.holdRoute("POST", routes.questionsPath());
    send("空列表里的第一个问题");
    EXPECT_FALSE(table->tableView()->tableFooterView());
    EXPECT_EQ(table->rows(), (std::vector<std::string>{"q:空列表里的第一个问题"}));
    server.releaseRoute("POST", routes.questionsPath());
    ASSERT_TRUE(settle([&] { return table->count == 1; }, 60));
    pump();
    EXPECT_EQ(table->index, 1);
    EXPECT_EQ(table->events, (std::vector<std::string>{"switched"}));
    EXPECT_EQ(table->rows(), (std::vector<std::string>{"p:q1"}));
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 1);
}

// The area's own question list asks through the action it keeps, from the
// floating button's handler or a tap on the empty state: the new question
// shows below the featured ones at once, and once posted (after the question
// view's success display in its real cell) it takes its place after the
// queued ones, counted.
TEST_F(AskingQuestion, TheAreaListAsksThroughItsOwnAction) {
    struct Case {
        const char* name;
        Json page;
        bool fromEmptyState;
        std::vector<std::string> pending;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"the ask button, featured and other questions",
         Json::array({postedJSON("f1", true), postedJSON("f2", true), postedJSON("p1", false)}),
         false,
         {"f:f1", "f:f2", "q:区里的新问题", "p:p1"},
         {"f:f1", "f:f2", "p:q1", "p:p1"}},
        {"a tap on the empty state", Json::array(), true, {"q:区里的新问题"}, {"p:q2"}},
    };
    double at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", routes.questionsPath(), [page = c.page](const FakeApplicationRequest&) {
            return Json{{"status", "ok"}, {"questions", page}, {"count", page.size()}, {"expert_tag", "专家"}};
        });
        auto list = ZUNExpertHelpTableViewController::initWithHelpId("h1", nullptr);
        list->setExpertId("expert-1");
        presenter = list;
        window->setRootViewController(list);
        runUntilIdle();
        list->setIsLoadHomePageSuccess(true);
        list->setCurrentIndex(1);
        list->loadFistPageQuestion();
        ASSERT_TRUE(settle([&] { return list->questionCount() == static_cast<long>(c.page.size()); }, 20));
        ASSERT_EQ(static_cast<bool>(list->cellEmptyTipsView() && list->tableView()->tableFooterView()),
                  c.fromEmptyState);

        PlatformClock::setWallTime(kStart + (at += 60));
        if (c.fromEmptyState)
            list->loadingViewDidTap(*list->cellEmptyTipsView());
        else
            list->handleQuestioningAskingAction();
        pump();
        ASSERT_TRUE(composer());
        server.holdRoute("POST", routes.questionsPath());
        send("区里的新问题");
        EXPECT_EQ(rowsOf(list->dataSource()), c.pending);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.pending.size()));
        EXPECT_FALSE(list->tableView()->tableFooterView());
        auto queued = std::dynamic_pointer_cast<ZUNExpertHelpQuestionUploader>(
            list->dataSource().at(list->indexPathForFirstUploadFailedQuestion().value().row));
        ASSERT_TRUE(queued);
        EXPECT_EQ(queued->expertId, std::optional<std::string>("expert-1"));

        server.releaseRoute("POST", routes.questionsPath());
        ASSERT_TRUE(settle([&] { return list->questionCount() == static_cast<long>(c.page.size()) + 1; }, 60));
        // The success display, then the move.
        pump();
        EXPECT_EQ(rowsOf(list->dataSource()), c.posted);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.posted.size()));
    }
    EXPECT_EQ(routes.postCount(), 2u);
}

// Not logged in: the login comes first; a cancelled login opens nothing.
TEST_F(AskingQuestion, AskingNeedsALogin) {
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    EXPECT_FALSE(ask(*action));
    EXPECT_FALSE(composer());
}

}  // namespace
