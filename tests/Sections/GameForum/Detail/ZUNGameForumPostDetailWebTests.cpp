#include <gtest/gtest.h>

#include "GameForumPostDetailTestSupport.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameForum/Comments/ZUNCommentViewControllerGameForumPostDataManager.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailMoreMenuManager.h"
#include "Sections/GameForum/Detail/ZUNGameForumPostDetailViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentScreens.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

namespace {

using WebDetailPage = ZUNGameForumPostDetailViewController;

// A stand-in for the template: it records what the app calls.
constexpr const char* kRecordingTemplate =
    "<html><head><script>"
    "var calls = [];"
    "function change_tag(tag, added) { calls.push(['change_tag', tag, added]); }"
    "function refresh_thread_state(state) { calls.push(['refresh', state]); }"
    "</script></head><body></body></html>";

class PostDetailWeb : public GameForumPostPageTest {
protected:
    void SetUp() override {
        GameForumPostPageTest::SetUp();
        ZUNCommentScreens::installServices();
    }
    std::shared_ptr<WebDetailPage> openWithRecordingPage() {
        auto page = WebDetailPage::initWithEntryParams(Json{{"thread_id", "p1"}, {"from", "list"}});
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        runUntilIdle();
        // Loaded at the template's own address, where the page's scripts run.
        page->webView()->loadHTMLString(kRecordingTemplate,
                                        NSURL::URLWithString(ZUNEntryHandler::templateAddress("thread_detail.html")));
        EXPECT_TRUE(runUntil([&] { return !page->webView()->isLoading(); }));
        runUntilIdle();
        return page;
    }
    static Json calls(const WebDetailPage& page) {
        const std::string text = page.webView()->stringByEvaluatingJavaScriptFromString("JSON.stringify(calls)");
        return Json::parse(text.empty() ? "null" : text, nullptr, false);
    }
};

TEST_F(PostDetailWeb, OpensTheTemplateWithTheEntryParamsForAThreadId) {
    for (const Json& params : {Json::object(), Json{{"thread_id", ""}}, Json{{"thread_id", 3}}})
        EXPECT_FALSE(WebDetailPage::initWithEntryParams(params)) << params.dump();
    const Json params{{"thread_id", "p1"}, {"from", "list"}};
    auto page = WebDetailPage::initWithEntryParams(params);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->postId(), "p1");
    EXPECT_EQ(page->title(), std::optional<std::string>("详情"));
    EXPECT_EQ(page->url(), ZUNEntryHandler::templateAddress("thread_detail.html"));
    EXPECT_EQ(page->dataForSetup(), params);
}

// The post passed by the template makes the more menu; the author of a post
// without reward may delete it.
TEST_F(PostDetailWeb, ThePassedPostBringsTheMoreMenu) {
    post["reward_flower_count"] = 0;
    logIn("u-author");
    auto page = openWithRecordingPage();
    ASSERT_TRUE(page);
    page->gameForumPostInfo(Json("not an object"));
    EXPECT_FALSE(page->postModel());
    EXPECT_FALSE(page->moreMenuManager());
    page->gameForumPostInfo(post);
    ASSERT_TRUE(page->postModel() && page->moreMenuManager());
    const auto& items = page->navigationItem()->rightBarButtonItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), page->moreMenuManager()->dotBarButtonItem());
    EXPECT_TRUE(page->moreMenuManager()->shouldShowDelete());
    EXPECT_FALSE(page->moreMenuManager()->shouldShowReport());
}

// Values from the server and the template reach the page's scripts as JSON
// literals: a tag with quotes or a line separator stays one argument, and an
// accepted answer without a reward type passes null.
TEST_F(PostDetailWeb, ScriptsCarryServerTextAsJSONLiterals) {
    auto page = openWithRecordingPage();
    ASSERT_TRUE(page);
    const std::string hostile = "top\"); calls.push('injected'); (\"\xE2\x80\xA8x";
    page->postTagged(hostile);
    page->acceptedCommentChanged(Json{{"comment", {{"_id", "c1"}}}});
    page->acceptedCommentChanged(Json{{"reward_type", "user\xE2\x80\xA9"}});
    ASSERT_TRUE(runUntil([&] { return calls(*page).size() == 3; }));
    EXPECT_EQ(calls(*page), Json::array({Json::array({"change_tag", hostile, 1}),
                                         Json::array({"refresh", Json{{"reward_type", nullptr}}}),
                                         Json::array({"refresh", Json{{"reward_type", "user\xE2\x80\xA9"}}})}));
}

// "load_comment" shows the comment area of the post passed before, with the
// template's image options; each new total reaches the post lists.
TEST_F(PostDetailWeb, LoadCommentSetsUpTheForumPostComments) {
    auto page = openWithRecordingPage();
    ASSERT_TRUE(page);
    page->gameForumPostInfo(post);
    page->loadComment(Json{{"comment_with_image_enabled", 1}, {"comment_image_portrait", true}});
    ASSERT_TRUE(page->commentViewController());
    auto area = std::dynamic_pointer_cast<ZUNCommentViewController>(page->commentViewController()->viewController());
    ASSERT_TRUE(area);
    auto manager = std::dynamic_pointer_cast<ZUNCommentViewControllerGameForumPostDataManager>(area->dataManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->objId, std::optional<std::string>("p1"));
    EXPECT_TRUE(area->canSendImage());
    EXPECT_FALSE(area->presentImageWithImageZoomTransition());
    ASSERT_TRUE(settle([&] { return !forumRowsOf(*area->commentTableViewController(), "New").empty(); }));
    const auto commented = notices->named(ZUNGameForumPostModelCommentedNotificationName);
    ASSERT_FALSE(commented.empty());
    EXPECT_EQ(commented.back(), (Json{{ZUNGameForumPostModelNotificationPostIdKey, "p1"},
                                      {ZUNGameForumPostModelNotificationCommentCountKey, 3}}));
}

}  // namespace
