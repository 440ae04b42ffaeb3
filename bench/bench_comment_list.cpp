// A comment list of 1,000 comments in the comment table, every row with one to
// three pictures and a quoted parent that has text and a picture, texts of one
// to a dozen lines: the heights computed ahead (every height asked, as a fresh
// list does: every row's texts measured, the shown rows' four text layouts
// made) and a full scroll
// through the whole list (cells configured at every step, pictures' grids
// refilled). Each is measured against the same table holding 1,000 plain
// one-line comments without pictures or quotes (argument 0); the goal is at
// most twice the plain figure.
//
// BM_CommentListDrawnStep: the rich list scrolled a screen's height a step,
// laid out and drawn into a screen-size picture at scale 2 at every step
// (bench/BenchDrawnSteps.h); BM_CommentListFirstDrawnStep: the first such
// step in a new process.
//
// The pictures' addresses are on the loopback discard port with their images
// put in the memory cache first, so no request leaves the machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchDrawnSteps.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

const int kComments = benchSize(1000, 15);

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, int i, const char* suffix = "") {
    prefix += std::to_string(i);
    prefix += suffix;
    return prefix;
}

std::string pictureURL(int i) {
    return numbered("http://127.0.0.1:9/comment-pictures/", i % 40, ".jpg");
}

std::shared_ptr<ZUNUserInfoModel> user(int i) {
    auto info = std::make_shared<ZUNUserInfoModel>();
    info->userId = numbered("u", i % 50);
    info->nickname = numbered("玩家", i % 50);
    return info;
}

std::string text(int i, bool rich) {
    if (!rich) return numbered("一行评论 ", i);
    std::string out;
    const int sentences = 1 + (i * 7) % 12;
    for (int s = 0; s < sentences; ++s) out += "这一局打得真不错，下次再一起开黑吧！Good game, well played. ";
    return out;
}

std::vector<std::shared_ptr<NSObject>> comments(bool rich) {
    std::vector<std::shared_ptr<NSObject>> items;
    items.reserve(kComments);
    for (int i = 0; i < kComments; ++i) {
        auto comment = std::make_shared<ZUNCommentModel>();
        comment->identifier = numbered("c", i);
        comment->user = user(i);
        comment->time = 1.7e9 - i * 60;
        comment->setContent(text(i, rich));
        if (rich) {
            std::vector<std::string> pictures;
            for (int p = 0; p <= i % 3; ++p) pictures.push_back(pictureURL(i + p));
            comment->setImages(std::move(pictures));
            auto parent = std::make_shared<ZUNCommentModel>();
            parent->identifier = numbered("p", i);
            parent->user = user(i + 7);
            parent->setContent(text(i + 3, true));
            parent->setImages({pictureURL(i + 5)});
            comment->parent = parent;
        }
        items.push_back(comment);
    }
    return items;
}

// The comment table on a 375 × 667 screen, filled by the base manager (the
// cells as the lists fill them).
struct CommentList {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNCommentTableViewController> controller = std::make_shared<ZUNCommentTableViewController>();
    std::shared_ptr<ZUNCommentViewControllerDataManager> manager =
        std::make_shared<ZUNCommentViewControllerDataManager>();

    explicit CommentList(bool rich) {
        benchSandbox();
        PlatformClock::useManualClock();
        if (rich) {
            auto picture = UIImage::imageWithRGBAData(120, 120, std::vector<uint8_t>(120 * 120 * 4, 180));
            for (int i = 0; i < 40; ++i)
                ZUNImageCache::sharedImageCache()->storeImage(
                    picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(pictureURL(i))));
        }
        controller->setDataManager(manager);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        controller->view()->layoutIfNeeded();
        controller->addSectionWithName("New");
        controller->setData(comments(rich), "New");
        controller->tableView()->layoutIfNeeded();
    }
};

void BM_CommentListHeightsAhead(benchmark::State& state) {
    CommentList list(state.range(0) != 0);
    auto table = list.controller->tableView();
    for (auto _ : state) {
        list.controller->clearLayout();
        table->reloadData();
        benchmark::DoNotOptimize(table->contentSize().height);
    }
    state.counters["rows"] = kComments;
    table->layoutIfNeeded();
    NSInteger rows = 0;
    for (NSInteger section = 0; section < table->numberOfSections(); ++section)
        rows += table->numberOfRowsInSection(section);
    // Every comment is a row of some height, and the first screen shows cells.
    if (rows != kComments || table->contentSize().height < kComments || table->visibleCells().empty())
        state.SkipWithError("the list does not hold a row of some height for every comment");
}
BENCHMARK(BM_CommentListHeightsAhead)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CommentListFullScroll(benchmark::State& state) {
    CommentList list(state.range(0) != 0);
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
    if (end <= 0 || steps == 0 || stepsWithRows != steps) state.SkipWithError("a scroll step showed no rows");
    state.counters["content height"] = table->contentSize().height;
}
BENCHMARK(BM_CommentListFullScroll)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<BenchDrawnSteps> drawnComments() {
    auto list = std::make_shared<CommentList>(true);
    auto table = list->controller->tableView();
    return std::make_unique<BenchDrawnSteps>(table, benchVisibleCells(table), list);
}

void BM_CommentListDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, drawnComments);
}
BENCHMARK(BM_CommentListDrawnStep)->Unit(benchmark::kMillisecond);

void BM_CommentListFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "comments");
}
BENCHMARK(BM_CommentListFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchDrawnStepsMain(argc, argv, {{"comments", drawnComments}});
}
