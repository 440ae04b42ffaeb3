#include <gtest/gtest.h>

#include "CommentAreaTestSupport.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentScreens.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerPKArticleDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNWebPageCommentListAdapter.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// The comment list that web pages get from the installed services.
class WebPageCommentList : public CommentAreaTest {
protected:
    void SetUp() override {
        CommentAreaTest::SetUp();
        ZUNWebPageServices::shared().makeCommentList = nullptr;
        ZUNCommentScreens::installServices();
        ASSERT_TRUE(ZUNWebPageServices::shared().makeCommentList);
        list = ZUNWebPageServices::shared().makeCommentList();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->setRootViewController(list->viewController());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ZUNProgressHUD::dismiss();
        area()->inputCommentViewController()->inputTextView()->resignFirstResponder();
        list.reset();
        window.reset();
        ZUNWebPageServices::shared().makeCommentList = nullptr;
        ZUNCommentViewController::setDataManagerMaker(ZUNCommentAreaKind::PKArticle, nullptr);
        CommentAreaTest::TearDown();
    }
    std::shared_ptr<ZUNCommentViewController> area() const {
        return std::dynamic_pointer_cast<ZUNCommentViewController>(list->viewController());
    }

    std::shared_ptr<ZUNWebPageCommentList> list;
    std::shared_ptr<UIWindow> window;
};

TEST_F(WebPageCommentList, LoadCommentShowsTheObjectsCommentsInAnEmbeddedArea) {
    ASSERT_TRUE(area());
    ASSERT_TRUE(list->commentTableView());  // at once: the page lays it out before any set-up
    ASSERT_TRUE(list->inputCommentView());
    EXPECT_FALSE(area()->standalone());
    pages["0"] = Json::array({areaCommentJSON("c1"), areaCommentJSON("c2")});
    count = 2;
    int totals = 0;
    list->setTotalCommentCountChangedBlock([&] { ++totals; });

    // Ignored unless both are non-empty texts (an id may come as a number).
    list->setObjId(Json(""), Json("article"));
    list->setObjId(Json("a1"), Json(nullptr));
    runUntilIdle();
    EXPECT_EQ(listStarts().size(), 0u);
    EXPECT_FALSE(area()->dataManager());

    list->setObjId(Json("a1"), Json("article"));
    ASSERT_TRUE(runUntil([&] { return list->totalCommentCount() == 2; }));
    EXPECT_EQ(totals, 1);
    ASSERT_TRUE(runUntil([&] { return area()->commentTableViewController()->dataInSection("New")->size() == 2; }));
    EXPECT_EQ(area()->dataManager()->objId, std::optional<std::string>("a1"));
}

TEST_F(WebPageCommentList, ANumericIdAndTheSentTagReachThePage) {
    const auto route = FakeCommentRoutes(server, "article", "42");
    server.answer("GET", "/comments/article/42", Json{{"status", "ok"}, {"comments", Json::array()}, {"count", 0}});
    std::vector<std::optional<std::string>> tags;
    list->setCommentModelWillBeUploadedBlock([&](const std::optional<std::string>& tag) { tags.push_back(tag); });
    list->setObjId(Json(42), Json("article"));
    ASSERT_TRUE(area()->dataManager());
    EXPECT_EQ(area()->dataManager()->objId, std::optional<std::string>("42"));
    auto uploader = comment("好");
    uploader->targetId = "42";
    uploader->tag = "article-pk1";
    area()->inputCommentViewController()->willUploadBlock(uploader);
    EXPECT_EQ(tags, (std::vector<std::optional<std::string>>{"article-pk1"}));
}

TEST_F(WebPageCommentList, ADebateArticleListOpensTheSidesAndTheComposerFollowsTheShownSide) {
    list->setPKArticleId(Json("pk1"));
    EXPECT_FALSE(area()->unavailableKind());
    EXPECT_FALSE(ZUNProgressHUD::currentStatus());
    auto manager = std::dynamic_pointer_cast<ZUNCommentViewControllerPKArticleDataManager>(area()->dataManager());
    ASSERT_TRUE(manager);
    auto input = area()->inputCommentViewController();
    EXPECT_EQ(input->objId(), "pk1");
    EXPECT_EQ(input->type(), "article-pk");
    EXPECT_EQ(input->tag(), std::optional<std::string>("article-pk0"));
    ASSERT_TRUE(runUntil([&] { return !area()->commentTableViewController()->suppressUpdatingEmptyIndicator(); }));

    manager->setCurrentGroup(2);
    EXPECT_EQ(input->tag(), std::optional<std::string>("article-pk1"));
    manager->setCurrentGroup(0);
    EXPECT_EQ(input->tag(), std::optional<std::string>("article-pk1")) << "both sides keep the side last chosen";
    // A side the user picked stays.
    input->setTag(std::string("article-pk0"));
    input->setTagChangedByUser(true);
    manager->setCurrentGroup(2);
    EXPECT_EQ(input->tag(), std::optional<std::string>("article-pk0"));
}

}  // namespace
