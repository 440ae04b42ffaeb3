#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Answers/ZUNCommentViewControllerExpertHelpDataManager.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"

namespace {

using Manager = ZUNCommentViewControllerExpertHelpDataManager;
const char* const kPath = "/comments/expert-help-question/q1";

Json answer(const std::string& id, const std::string& user) {
    return {{"_id", id}, {"user", {{"_id", user}}}, {"content", "回答" + id}, {"like_count", 0}};
}

// The answers of question q1 in area expert "ex": the expert's answers for
// "direct_comment_of_user", the others page by page from "start".
class ExpertAnswers : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", kPath, [this](const FakeApplicationRequest& request) {
            Json comments = Json::array();
            if (request.queryItem("direct_comment_of_user") == "ex") {
                comments = expert;
            } else if (request.queryItem("without_direct_comment_of_user") == "ex" &&
                       request.queryItem("sort") != "hot") {
                const auto start = std::stoul(request.queryItem("start").value_or("0"));
                const auto span = std::stoul(request.queryItem("span").value_or("0"));
                for (std::size_t i = start; i < others.size() && i < start + span; ++i) comments.push_back(others[i]);
            }
            return Json{{"status", "ok"}, {"comments", comments}, {"count", expert.size() + others.size()}};
        });
        window->setRootViewController(table);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void setUp() {
        manager = std::make_shared<Manager>();
        manager->objId = "q1";
        manager->type = Manager::kType;
        manager->expertId = "ex";
        manager->expertTitle = "大神";
        table->setDataManager(manager);
        bool done = false;
        manager->setupWithCompletion([&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }, 30));
        manager->setupLoadingMore();
    }
    std::vector<std::string> section(const char* name) const {
        std::vector<std::string> out;
        for (const auto& item : table->dataInSection(name).value_or(ZUNCommentTableViewController::Items{})) {
            if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item))
                out.push_back(model->identifier.value_or("?"));
            else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item))
                out.push_back("pending " + uploader->content);
        }
        return out;
    }
    static std::shared_ptr<ZUNCommentModelUploader> pending(const std::string& user, const std::string& text,
                                                            const std::string& target = "q1") {
        auto uploader = std::make_shared<ZUNCommentModelUploader>();
        uploader->userId = user;
        uploader->targetId = target;
        uploader->type = Manager::kType;
        uploader->content = text;
        return uploader;
    }

    Json expert = Json::array();
    Json others = Json::array();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNCommentTableViewController> table = std::make_shared<ZUNCommentTableViewController>();
    std::shared_ptr<Manager> manager;
};

// The expert's twelve answers come whole in one request; the others page
// from the number of answers received, not counting the two pending rows
// at the top of "New".
TEST_F(ExpertAnswers, TheExpertsAnswersComeWholeAndTheOthersPage) {
    expertLogIn("u1");
    for (int i = 0; i < 12; ++i) expert.push_back(answer("e" + std::to_string(i), "ex"));
    for (int i = 0; i < 15; ++i) others.push_back(answer("o" + std::to_string(i), "u" + std::to_string(i)));
    for (const char* text : {"待发一", "待发二"})
        ASSERT_TRUE(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(pending("u1", text)));
    server.setFailure("POST", kPath, FakeApplicationServer::Failure::ServerErrorHTML);
    setUp();
    EXPECT_EQ(section(Manager::kExpertSection).size(), 12u);
    const auto fresh = section(Manager::kNewSection);
    ASSERT_EQ(fresh.size(), 12u);
    EXPECT_EQ(fresh[0].rfind("pending ", 0), 0u);
    EXPECT_EQ(fresh[1].rfind("pending ", 0), 0u);
    EXPECT_EQ(manager->totalCommentCount(), 27u);
    EXPECT_EQ(manager->currentCommentCursor, 10u);
    std::size_t expertRequests = 0;
    for (const auto& request : server.requests()) {
        if (request.path == kPath && request.queryItem("direct_comment_of_user") == "ex") {
            ++expertRequests;
            EXPECT_EQ(request.queryItem("span"), "9999");
        }
    }
    EXPECT_EQ(expertRequests, 1u);
}

// Where pending and newly sent answers go: for the expert, a direct answer
// to "Expert" and a reply to "New"; for anyone else, "New". Announced
// uploads of other users or other questions stay out.
TEST_F(ExpertAnswers, PendingAnswersGoToTheirSections) {
    struct Case {
        const char* name;
        std::string user;
        bool reply;
        const char* section;
    };
    const Case cases[] = {
        {"the expert's answer", "ex", false, Manager::kExpertSection},
        {"the expert's reply", "ex", true, Manager::kNewSection},
        {"another user's answer", "u1", false, Manager::kNewSection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expertLogIn(c.user);
        table = std::make_shared<ZUNCommentTableViewController>();
        window->setRootViewController(table);
        runUntilIdle();
        setUp();
        auto uploader = pending(c.user, c.name);
        if (c.reply) uploader->parent = std::make_shared<ZUNCommentModel>();
        manager->willSendComment(uploader);
        EXPECT_EQ(section(c.section).front(), std::string("pending ") + c.name);
    }

    // Announced by the store: only the current user's uploads of this question.
    const auto before = section(Manager::kNewSection);
    NSNotificationCenter::defaultCenter()->postNotification(
        std::make_shared<ZUNCommentModelUploaderDatabaseNotification>(
            ZUNCommentModelUploaderDatabaseNotification::Uploaders{
                pending("u2", "someone else's"), pending("u1", "another question", "q2"), pending("u1", "mine")},
            ZUNCommentModelUploaderDatabaseNotification::Uploaders{}));
    runUntilIdle();
    auto after = section(Manager::kNewSection);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.front(), "pending mine");
}

// Rows by the expert wear the expert's look in every section.
TEST_F(ExpertAnswers, TheExpertsRowsWearTheExpertLook) {
    expertLogIn("u1");
    expert.push_back(answer("e0", "ex"));
    others.push_back(answer("o0", "u7"));
    setUp();
    ASSERT_EQ(section(Manager::kExpertSection), std::vector<std::string>{"e0"});
    ASSERT_EQ(section(Manager::kNewSection), std::vector<std::string>{"o0"});
    table->tableView()->layoutIfNeeded();
    const auto cellFor = [&](const char* name) {
        auto path = table->indexPathForData(table->dataInSection(name)->front(), name);
        EXPECT_TRUE(path);
        if (!path) return std::shared_ptr<ZUNCommentTableViewCell>();
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(table->tableView()->cellForRowAtIndexPath(*path));
    };
    auto expertCell = cellFor(Manager::kExpertSection);
    auto otherCell = cellFor(Manager::kNewSection);
    ASSERT_TRUE(expertCell && otherCell);
    EXPECT_GT(expertCell->headerView()->avatarView()->headerImageView()->layer()->borderWidth(), 0);
    EXPECT_EQ(otherCell->headerView()->avatarView()->headerImageView()->layer()->borderWidth(), 0);
}

// Without an expert id nothing is set up and the completion never runs.
TEST_F(ExpertAnswers, NoExpertNoAnswers) {
    auto bare = std::make_shared<Manager>();
    bare->objId = "q1";
    bare->type = Manager::kType;
    table->setDataManager(bare);
    bool done = false;
    bare->setupWithCompletion([&] { done = true; });
    runUntilIdle();
    EXPECT_FALSE(done);
    EXPECT_FALSE(table->sectionWithName(Manager::kExpertSection));
}

}  // namespace
