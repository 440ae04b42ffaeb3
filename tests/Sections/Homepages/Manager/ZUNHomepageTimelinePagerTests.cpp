// The posts tab's pager without a screen, against the strict fake application
// server: the order and merging of items, what a page asks for, the end of
// paging, failures and answers of the wrong shape, deletions, and a pager
// released before its answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "Sections/Homepages/Manager/ZUNHomepageTimelinePager.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"

namespace {

Json pagerItem(const std::string& id, double time, const std::string& recordId = "") {
    return Json{{"id", id},
                {"type", "comment"},
                {"title", "title " + id},
                {"time", time},
                {"comment", {{"_id", "c-" + id}, {"content", "text " + id}}},
                {"objects", Json::array({{{"_id", recordId.empty() ? "rec-" + id : recordId}, {"type", "comment"}}})}};
}

// A pager of "u-owner"; it counts what it reports.
class TimelinePager : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        pager = std::make_shared<ZUNHomepageTimelinePager>();
        pager->setOwnerId("u-owner");
        pager->pageLoaded = [this](bool added) { loads.push_back(added); };
        pager->reachedEnd = [this] { ++ends; };
        pager->pageFailed = [this] { ++failures; };
    }
    static std::vector<std::string> ids(const ZUNHomepageTimelinePager& pager) {
        std::vector<std::string> out;
        for (const auto& item : pager.items()) out.push_back(item->identifier.value_or("?"));
        return out;
    }
    static ZUNHomepageTimelinePager::Items items(const Json& timeline) {
        return ZUNHomepageTimelinePager::itemsOfTimeline(timeline);
    }
    std::vector<FakeApplicationRequest> pageRequests() const {
        std::vector<FakeApplicationRequest> out;
        for (const auto& request : server.requests())
            if (request.method == "GET" && request.path == kPath) out.push_back(request);
        return out;
    }
    // Serves the envelope and loads one page.
    void loadPage(const Json& envelope) {
        server.answer("GET", kPath, envelope);
        const auto before = pageRequests().size();
        pager->loadNextPage();
        ASSERT_TRUE(settle([&] { return pageRequests().size() == before + 1; }));
    }
    static Json page(const Json& timeline) { return Json{{"status", "ok"}, {"timeline", timeline}}; }

    static constexpr const char* kPath = "/timelines/users/u-owner/";
    std::shared_ptr<ZUNHomepageTimelinePager> pager;
    std::vector<bool> loads;
    int ends = 0;
    int failures = 0;
};

// Newest first; equal times keep the order they arrived in, a refresh's new
// items before the listed ones; an identifier already listed is not added.
TEST_F(TimelinePager, MergesNewestFirstAndNeverTwice) {
    EXPECT_TRUE(pager->mergeItems(items(Json::array(
        {pagerItem("a", 100), pagerItem("b", 300), pagerItem("c", 100), pagerItem("a", 100), pagerItem("e", 200)}))));
    EXPECT_EQ(ids(*pager), (std::vector<std::string>{"b", "e", "a", "c"}));
    EXPECT_TRUE(pager->mergeItems(items(Json::array({pagerItem("f", 100), pagerItem("b", 300)}))));
    EXPECT_EQ(ids(*pager), (std::vector<std::string>{"b", "e", "f", "a", "c"}));
    EXPECT_FALSE(pager->mergeItems(items(Json::array({pagerItem("c", 100)}))));
    EXPECT_FALSE(pager->mergeItems({}));
    EXPECT_TRUE(loads.empty()) << "merging reports nothing";
}

// A page asks from the oldest item listed (no "last_id" while empty) for ten;
// its new items go after the listed ones of equal time. A page of known items
// adds nothing; an empty page ends paging until a page brings items again.
TEST_F(TimelinePager, PagesAskFromTheOldestItemUntilAnEmptyPage) {
    loadPage(page(Json::array({pagerItem("a", 300), pagerItem("b", 200)})));
    ASSERT_EQ(pageRequests().size(), 1u);
    EXPECT_FALSE(pageRequests()[0].queryItem("last_id").has_value());
    EXPECT_EQ(pageRequests()[0].queryItem("span"), "10");
    EXPECT_EQ(ids(*pager), (std::vector<std::string>{"a", "b"}));

    loadPage(page(Json::array({pagerItem("b", 200), pagerItem("c", 200), pagerItem("d", 100)})));
    EXPECT_EQ(pageRequests().back().queryItem("last_id"), "b");
    EXPECT_EQ(ids(*pager), (std::vector<std::string>{"a", "b", "c", "d"}));

    loadPage(page(Json::array({pagerItem("d", 100)})));
    EXPECT_EQ(loads, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(pager->hasMore());

    loadPage(page(Json::array()));
    EXPECT_EQ(pageRequests().back().queryItem("last_id"), "d");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pager->hasMore());
    EXPECT_EQ(loads.size(), 3u);

    loadPage(page(Json::array({pagerItem("e", 50)})));
    EXPECT_TRUE(pager->hasMore());
    EXPECT_EQ(ids(*pager).back(), "e");
    EXPECT_EQ(failures, 0);
}

// A failed page reports the failure; an answer whose "timeline" is missing,
// of the wrong kind or without an item that maps ends paging. The list stays.
TEST_F(TimelinePager, FailuresAndAnswersOfTheWrongShapeKeepTheList) {
    pager->mergeItems(items(Json::array({pagerItem("a", 300)})));
    struct Case {
        const char* name;
        Json envelope;
        FakeApplicationServer::Failure failure;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"a server error", page(Json::array()), FakeApplicationServer::Failure::ServerErrorHTML, true},
        {"a refusal", Json{{"status", "error"}, {"message", "down"}}, FakeApplicationServer::Failure::None, true},
        {"no timeline", Json{{"status", "ok"}}, FakeApplicationServer::Failure::None, false},
        {"a timeline that is no array", page("many"), FakeApplicationServer::Failure::None, false},
        {"items that do not map", page(Json::array({42, {{"id", "x"}, {"comment", "text"}}})),
         FakeApplicationServer::Failure::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int failuresBefore = failures, endsBefore = ends;
        server.setFailure("GET", kPath, c.failure);
        loadPage(c.envelope);
        EXPECT_EQ(failures, failuresBefore + (c.fails ? 1 : 0));
        EXPECT_EQ(ends, endsBefore + (c.fails ? 0 : 1));
        EXPECT_EQ(ids(*pager), std::vector<std::string>{"a"});
        EXPECT_EQ(pageRequests().back().queryItem("last_id"), "a");
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(TimelinePager, ADeletionDropsEveryItemOfTheRecord) {
    pager->mergeItems(
        items(Json::array({pagerItem("a", 300, "shared"), pagerItem("b", 200, "shared"), pagerItem("c", 100)})));
    EXPECT_EQ(pager->removeItemsOfRecord("nothing"), 0u);
    EXPECT_EQ(pager->removeItemsOfRecord("shared"), 2u);
    EXPECT_EQ(ids(*pager), std::vector<std::string>{"c"});
    EXPECT_EQ(pager->removeItemsOfRecord("rec-c"), 1u);
    EXPECT_TRUE(pager->items().empty());
}

TEST_F(TimelinePager, APagerReleasedBeforeTheAnswerReportsNothing) {
    server.answer("GET", kPath, page(Json::array({pagerItem("a", 300)})));
    server.holdAnswers();
    pager->loadNextPage();
    ASSERT_TRUE(runUntil([&] { return pageRequests().size() == 1; }));
    pager.reset();
    server.releaseAnswers();
    (void)settle([] { return true; });
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(ends + failures, 0);
}

}  // namespace
