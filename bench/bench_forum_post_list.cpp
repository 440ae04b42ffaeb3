// A forum post list of 1,000 posts in the post list screen, every post with a
// two-row title and one to five pictures (the third picture with its count
// badge from four on), a featured or reward badge on some: the heights
// computed ahead (setData with fresh rows, every row measured as a fresh list
// does) and a full scroll through the whole list (cells filled at every step).
// Each is measured against the same table holding 1,000 plain posts with a
// short title and no pictures or badges (argument 0); the goal is at most
// twice the plain figure.
//
// BM_ForumPostListDrawnStep: the rich list scrolled a screen's height a
// step, laid out and drawn into a screen-size picture at scale 2 at every
// step (bench/BenchDrawnSteps.h); BM_ForumPostListFirstDrawnStep: the first
// such step in a new process.
//
// The pictures' addresses are on the loopback discard port with their images
// put in the memory cache first, so no request leaves the machine; the base
// list fetches no pages of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchDrawnSteps.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

const int kPosts = benchSize(1000, 20);

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, int i, const char* suffix = "") {
    prefix += std::to_string(i);
    prefix += suffix;
    return prefix;
}

std::string pictureURL(int i) {
    return numbered("http://127.0.0.1:9/forum-pictures/", i % 40, ".jpg");
}

ZUNGameForumPostListViewController::DataList posts(bool rich) {
    ZUNGameForumPostListViewController::DataList items;
    items.reserve(kPosts);
    for (int i = 0; i < kPosts; ++i) {
        Json images = Json::array();
        Json tags = Json::array();
        std::string title = numbered("帖子 ", i);
        if (rich) {
            for (int p = 0; p <= i % 5; ++p) images.push_back({{"url", pictureURL(i + p)}});
            title += " 这一局的阵容到底该怎么搭配才好？#12 求大神指点一下，谢谢大家 Good game, well played.";
            if (i % 3 == 0) tags.push_back("featured");
            if (i % 4 == 0) tags.push_back("reward_flower");
        }
        auto post = ZUNGameForumPostModel::modelFromJSON(
            {{"_id", numbered("t", i)},
             {"game_id", "g1"},
             {"time", 1'700'000'000 - i * 60},
             {"title", title},
             {"images", images},
             {"tags", tags},
             {"reward_flower_count", rich ? 5 : 0},
             {"reward_type", nullptr},
             {"like_count", i},
             {"comment_count", i % 17},
             {"user", {{"_id", numbered("u", i % 50)}, {"nickname", numbered("玩家", i % 50)}}}});
        items.push_back(post);
    }
    return items;
}

// The base post list on a 375 × 667 screen.
struct PostList {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNGameForumPostListViewController> controller =
        std::make_shared<ZUNGameForumPostListViewController>();
    ZUNGameForumPostListViewController::DataList data;

    explicit PostList(bool rich) : data(posts(rich)) {
        benchSandbox();
        PlatformClock::useManualClock();
        if (rich) {
            auto picture = UIImage::imageWithRGBAData(120, 120, std::vector<uint8_t>(120 * 120 * 4, 180));
            for (int i = 0; i < 40; ++i)
                ZUNImageCache::sharedImageCache()->storeImage(
                    picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(pictureURL(i))));
        }
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        controller->view()->layoutIfNeeded();
        controller->setData(data);
        controller->tableView()->layoutIfNeeded();
    }
};

void BM_ForumPostListHeightsAhead(benchmark::State& state) {
    PostList list(state.range(0) != 0);
    auto table = list.controller->tableView();
    for (auto _ : state) {
        list.controller->setData(list.data);  // fresh rows: every height measured again
        benchmark::DoNotOptimize(table->contentSize().height);
    }
    state.counters["rows"] = kPosts;
    table->layoutIfNeeded();
    NSInteger rows = 0;
    for (NSInteger section = 0; section < table->numberOfSections(); ++section)
        rows += table->numberOfRowsInSection(section);
    // Every post is a row of some height, and the first screen shows cells.
    if (rows != kPosts || table->contentSize().height < kPosts || table->visibleCells().empty())
        state.SkipWithError("the list does not hold a row of some height for every post");
}
BENCHMARK(BM_ForumPostListHeightsAhead)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ForumPostListFullScroll(benchmark::State& state) {
    PostList list(state.range(0) != 0);
    auto table = list.controller->tableView();
    const CGFloat end = table->contentSize().height - table->bounds().size.height;
    int64_t steps = 0;
    int64_t stepsWithRows = 0;
    for (auto _ : state) {
        for (CGFloat y = 0; y <= end; y += 60) {
            table->setContentOffset(CGPointMake(0, y));
            table->layoutIfNeeded();
            ++steps;
            if (!table->visibleCells().empty()) ++stepsWithRows;
        }
        table->setContentOffset(CGPointZero);
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    state.counters["content height"] = table->contentSize().height;
    if (end <= 0 || steps == 0 || stepsWithRows != steps) state.SkipWithError("a scroll step showed no rows");
}
BENCHMARK(BM_ForumPostListFullScroll)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<BenchDrawnSteps> drawnPosts() {
    auto list = std::make_shared<PostList>(true);
    auto table = list->controller->tableView();
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), list);
}

void BM_ForumPostListDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, drawnPosts);
}
BENCHMARK(BM_ForumPostListDrawnStep)->Unit(benchmark::kMillisecond);

void BM_ForumPostListFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "forum");
}
BENCHMARK(BM_ForumPostListFirstDrawnStep)
    ->Iterations(benchIterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchDrawnStepsMain(argc, argv, {{"forum", drawnPosts}});
}
