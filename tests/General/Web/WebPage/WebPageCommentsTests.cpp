#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "WebPageTestFixture.h"

namespace {

// A comment list that records what the page asks of it.
class FakeCommentList : public ZUNWebPageCommentList {
public:
    FakeCommentList() {
        controller = std::make_shared<UIViewController>();
        table = std::make_shared<UITableView>(CGRect{{0, 0}, {375, 667}}, UITableViewStylePlain);
        // No inset yet, as the comment area's table: the page turns the
        // automatic insets off, so only the page gives it one.
        controller->view()->addSubview(table);
        composer = std::make_shared<UIView>();
        controller->view()->addSubview(composer);
    }
    std::shared_ptr<UIViewController> viewController() const override { return controller; }
    void setTotalCommentCountChangedBlock(std::function<void()> block) override { totalChanged = std::move(block); }
    unsigned long totalCommentCount() const override { return total; }
    std::shared_ptr<UITableView> commentTableView() const override { return table; }
    std::shared_ptr<UIView> inputCommentView() const override { return composer; }
    void setContentTableViewHeader(const std::shared_ptr<UIView>& view) override {
        header = view;
        table->setTableHeaderView(view);
        headerFrames.push_back(view ? view->frame() : CGRect{});
    }
    void setCanSendImage(bool value) override { canSendImage = value; }
    void setPresentImageWithImageZoomTransition(bool value) override { zoom = value; }
    void setObjId(const Json& objectId, const Json& type) override { object = Json{objectId, type}; }
    void setPKArticleId(const Json& articleId) override { article = articleId; }
    void setTagIfNotChangedByUser(const std::string& tag) override { preselected.push_back(tag); }
    void setCommentModelWillBeUploadedBlock(std::function<void(const std::optional<std::string>&)> block) override {
        willUpload = std::move(block);
    }

    std::shared_ptr<UIViewController> controller;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UIView> composer;
    std::shared_ptr<UIView> header;
    std::vector<CGRect> headerFrames;
    std::function<void()> totalChanged;
    unsigned long total = 0;
    std::optional<bool> canSendImage;
    std::optional<bool> zoom;
    Json object;
    Json article;
    std::vector<std::string> preselected;
    std::function<void(const std::optional<std::string>&)> willUpload;
};

// Holds the vote-state requests of article "a1" until the test answers them,
// so that the clock can move on while a check is under way (a request to the
// server that long would time out first).
class WebPageHeldVoteProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        return request.URL() && request.URL()->path() == "/articles/a1/pk-info";
    }
    void startLoading() override {
        std::lock_guard<std::mutex> lock(mutex());
        held().push_back(self<NSURLProtocol>());
    }
    void stopLoading() override {}

    static std::size_t heldCount() {
        std::lock_guard<std::mutex> lock(mutex());
        return held().size();
    }
    // Answers the oldest held request with the envelope, from a background queue.
    static void answerOldest(const Json& envelope) {
        std::shared_ptr<NSURLProtocol> request;
        {
            std::lock_guard<std::mutex> lock(mutex());
            if (held().empty()) return;
            request = held().front();
            held().pop_front();
        }
        const std::string body = envelope.dump();
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [request, body] {
            NSHTTPHeaderFields headers;
            headers.set("Content-Type", "application/json");
            auto response =
                std::make_shared<NSHTTPURLResponse>(request->request().URL(), 200, "HTTP/1.1", std::move(headers));
            request->client()->didReceiveResponse(request, response, NSURLCacheStorageNotAllowed);
            request->client()->didLoadData(request, NSData(body.begin(), body.end()));
            request->client()->didFinishLoading(request);
        });
    }

private:
    static std::mutex& mutex() {
        static std::mutex lock;
        return lock;
    }
    static std::deque<std::shared_ptr<NSURLProtocol>>& held() {
        static std::deque<std::shared_ptr<NSURLProtocol>> requests;
        return requests;
    }
};

// Records the comment list's totals.
class CountingWebPage : public ZUNWebViewController {
public:
    void commentCountChanged(unsigned long total) override { totals.push_back(total); }
    std::vector<unsigned long> totals;
};

class WebPageCommentsTest : public WebPageControllerFixtureOn<ApplicationServerTest> {
protected:
    void SetUp() override {
        WebPageControllerFixtureOn<ApplicationServerTest>::SetUp();
        serveTemplate("article.html", webPageTemplate("article",
                                                      "function pk_support(v){ calls.push('pk ' + JSON.stringify(v)); }"
                                                      "document.body.style.height = '900px';"));
        ZUNWebPageServices::shared().makeCommentList = [this] {
            lists.push_back(std::make_shared<FakeCommentList>());
            return lists.back();
        };
        page = ZUNWebViewController::make<CountingWebPage>();
        page->setUrl(std::string(kWebPageTemplateBase) + "article.html");
        navigation->pushViewController(page, false);
        waitForLoad(page);
    }
    void TearDown() override {
        ZUNWebPageServices::shared().makeCommentList = nullptr;
        page.reset();
        WebPageControllerFixtureOn<ApplicationServerTest>::TearDown();
    }
    void answerVote(const Json& fields) {
        Json envelope{{"status", "ok"}};
        envelope.update(fields);
        server.answer("GET", "/articles/a1/pk-info", envelope);
    }
    void logIn() { ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1")); }
    // Logged in, the page shows debate "a1", on which the user has not voted;
    // its comment list once the state is known (null when it never is).
    std::shared_ptr<FakeCommentList> openUnvotedDebate() {
        logIn();
        answerVote(Json{{"is_ended", false}});
        sendCommand(page, "load_pk_comment", Json{{"id", "a1"}});
        if (!waitUntil([&] { return page->pkSupportState() == 2; }) || lists.empty()) return nullptr;
        return lists[0];
    }
    // The vote offers shown so far.
    static std::vector<std::string> offers() {
        std::vector<std::string> titles;
        for (const auto& record : PlatformAlertRecorder::shownAlerts())
            if (record.kind == "actionSheet") titles.push_back(record.title.value_or(""));
        return titles;
    }
    std::string pageCalls() {
        return page->webView()->stringByEvaluatingJavaScriptFromString("calls.slice(2).join('|')");
    }

    std::shared_ptr<CountingWebPage> page;
    std::vector<std::shared_ptr<FakeCommentList>> lists;
};

TEST_F(WebPageCommentsTest, ThePageBecomesTheHeaderOfTheCommentList) {
    sendCommand(
        page, "load_comment",
        Json{{"id", "a1"}, {"type", "article"}, {"comment_with_image_enabled", 1}, {"comment_image_portrait", true}});
    ASSERT_EQ(lists.size(), 1u);
    auto list = lists[0];
    ASSERT_TRUE(page->showComment());
    EXPECT_EQ(list->object, Json({"a1", "article"}));
    EXPECT_EQ(list->canSendImage, std::optional<bool>(true));
    EXPECT_EQ(list->zoom, std::optional<bool>(false));
    EXPECT_EQ(list->controller->parentViewController(), page);
    EXPECT_EQ(list->controller->view()->superview(), page->view());
    EXPECT_EQ(list->header, page->webView());
    EXPECT_EQ(page->webView()->frame(), (CGRect{{0, 0}, {375, 900}}));
    EXPECT_FALSE(page->webView()->scrollView()->isScrollEnabled());
    EXPECT_FALSE(page->webView()->scrollView()->scrollsToTop());
    EXPECT_TRUE(list->table->scrollsToTop());
    EXPECT_EQ(page->webView()->scrollView()->contentInset().top, 0);
    EXPECT_EQ(list->table->contentInset().top, 64);
    EXPECT_EQ(list->table->scrollIndicatorInsets().top, 64);
    EXPECT_EQ(list->table->contentOffset().y, -64);

    // The page's height now counts, through the header.
    sendCommand(page, "set_height", Json{{"height", 2000}});
    EXPECT_EQ(page->webView()->frame(), (CGRect{{0, 0}, {375, 2000}}));
    EXPECT_EQ(list->header, page->webView());
    EXPECT_EQ(list->headerFrames.back(), (CGRect{{0, 0}, {375, 2000}}));
    const auto settings = list->headerFrames.size();
    sendCommand(page, "set_height", Json{{"height", "2000"}});
    EXPECT_EQ(list->headerFrames.size(), settings);
    // "set_offset" scrolls the table, not the page's own scroll view.
    list->table->layoutIfNeeded();
    sendCommand(page, "set_offset", Json{{"offset", {{"left", 0}, {"top", 1200}, {"width", 10}, {"height", 100}}}});
    advance(1);
    EXPECT_GT(list->table->contentOffset().y, 0);
    EXPECT_EQ(page->webView()->scrollView()->contentOffset().y, 0);

    list->total = 12;
    list->totalChanged();
    EXPECT_EQ(page->totals, std::vector<unsigned long>{12});
}

TEST_F(WebPageCommentsTest, TheVoteStateComesFromTheServer) {
    logIn();
    answerVote(Json{{"record", 1}, {"is_ended", false}});
    sendCommand(page, "load_pk_comment", Json{{"id", "a1"}, {"comment_image_portrait", 0}});
    ASSERT_EQ(lists.size(), 1u);
    auto list = lists[0];
    EXPECT_EQ(list->article, "a1");
    EXPECT_EQ(list->zoom, std::optional<bool>(true));
    EXPECT_EQ(page->pkSupportState(), 1);
    EXPECT_EQ(page->pkArticle(), "a1");
    // Preselected by the answer and again after the check.
    ASSERT_TRUE(waitUntil([&] { return list->preselected.size() == 2; }));
    EXPECT_EQ(page->pkSupportState(), 3);
    EXPECT_EQ(list->preselected, (std::vector<std::string>{"article-pk0", "article-pk0"}));

    struct Case {
        const char* name;
        Json answer;
        long state;
        bool finished;
    };
    const std::vector<Case> cases = {
        {"blue", Json{{"record", 2}}, 4, false},
        {"not voted, ended", Json{{"record", "1"}, {"is_ended", true}}, 2, true},
        {"unknown vote, no end given", Json{{"record", 7}}, 2, true},
        {"red, running", Json{{"record", 1}, {"is_ended", 0}}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerVote(c.answer);
        bool done = false;
        page->checkPKSupportState([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        EXPECT_EQ(page->pkSupportState(), c.state);
        EXPECT_EQ(page->pkFinished(), c.finished);
    }
    // A failed check changes nothing and does not complete.
    server.answer("GET", "/articles/a1/pk-info", Json{{"status", "error"}, {"message", "no"}});
    bool completed = false;
    const auto before = server.requestCount();
    page->checkPKSupportState([&] { completed = true; });
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == before + 1; }));
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(page->pkSupportState(), 3);
}

TEST_F(WebPageCommentsTest, LoggedOutTheStateIsFetchedAfterTheLogin) {
    answerVote(Json{{"record", 2}});
    sendCommand(page, "load_pk_comment", Json{{"id", "a1"}});
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(page->pkSupportState(), 1);
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ASSERT_TRUE(waitUntil([&] { return page->pkSupportState() == 4; }));
    runUntilIdle();
    EXPECT_EQ(lists[0]->preselected, (std::vector<std::string>{"article-pk1", "article-pk1"}));
}

TEST_F(WebPageCommentsTest, OnlyTheLatestCommentOffersAVoteAndYesVotesInThePage) {
    auto list = openUnvotedDebate();
    ASSERT_TRUE(list);
    // Two comments quickly: only the second check may ask.
    list->willUpload(std::string("article-pk0"));
    list->willUpload(std::string("article-pk1"));
    EXPECT_EQ(page->pkCheckStateSequenceNo(), 2u);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 3u; }));
    ASSERT_TRUE(waitUntil([&] { return !offers().empty(); }));
    runUntilIdle();
    EXPECT_EQ(offers(), std::vector<std::string>{"你刚刚发表了支持蓝方的观点，是否为蓝方投上一票？"});
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));  // "是"
    EXPECT_EQ(pageCalls(), "pk {\"id\":\"a1\",\"tag\":\"article-pk1\"}");
    EXPECT_EQ(page->pkSupportState(), 4);

    // Once the debate has ended nothing is offered.
    answerVote(Json{{"is_ended", true}});
    const auto shown = offers().size();
    list->willUpload(std::string("article-pk0"));
    ASSERT_TRUE(waitUntil([&] { return page->pkFinished(); }));
    runUntilIdle();
    EXPECT_EQ(offers().size(), shown);
}

TEST_F(WebPageCommentsTest, AVoteStateAnsweredMoreThanTwoMinutesAfterTheCommentOffersNothing) {
    auto list = openUnvotedDebate();
    ASSERT_TRUE(list);
    NSURLProtocol::registerClass<WebPageHeldVoteProtocol>();
    struct Case {
        double answeredAfter;
        std::size_t offered;
    };
    for (const auto& c : {Case{121, 0}, Case{119, 1}}) {
        SCOPED_TRACE(c.answeredAfter);
        const auto shown = offers().size();
        list->willUpload(std::string("article-pk0"));
        ASSERT_TRUE(waitUntil([] { return WebPageHeldVoteProtocol::heldCount() == 1; }));
        advance(c.answeredAfter);
        // Meanwhile the page reports a vote; the answer ("not voted") puts it
        // back to 2, which shows that the answer has arrived.
        sendCommand(page, "pk_supported", Json{{"tag", "article-pk1"}});
        ASSERT_EQ(page->pkSupportState(), 4);
        WebPageHeldVoteProtocol::answerOldest(Json{{"status", "ok"}, {"is_ended", false}});
        ASSERT_TRUE(waitUntil([&] { return page->pkSupportState() == 2; }));
        runUntilIdle();
        EXPECT_EQ(offers().size() - shown, c.offered);
        if (c.offered) {
            EXPECT_EQ(offers().back(), "你刚刚发表了支持红方的观点，是否为红方投上一票？");
            ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));  // "否"
            EXPECT_EQ(pageCalls(), "");
            EXPECT_EQ(page->pkSupportState(), 2);
        }
    }
    NSURLProtocol::unregisterClass<WebPageHeldVoteProtocol>();
}

TEST_F(WebPageCommentsTest, ThePageReportsTheUsersVote) {
    sendCommand(page, "load_pk_comment", Json{{"id", "a1"}});
    struct Case {
        Json data;
        long state;
    };
    for (const auto& c : std::vector<Case>{{Json{{"tag", "article-pk0"}}, 3},
                                           {Json{{"tag", "article-pk1"}}, 4},
                                           {Json{{"tag", "other"}}, 4},
                                           {Json::object(), 4}}) {
        sendCommand(page, "pk_supported", c.data);
        EXPECT_EQ(page->pkSupportState(), c.state) << c.data.dump();
    }
    EXPECT_EQ(lists[0]->preselected, (std::vector<std::string>{"article-pk0", "article-pk1", "other"}));
}

}  // namespace
