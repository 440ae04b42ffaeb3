// The jump-back page selector over a stack of 20 pages: one scroll step of
// the card strip (a few points), which re-lays every card in view with its 3D
// transform and places the page indicator, as each frame of a drag does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "General/Navigation/ZUNJumpBackSelectionViewController.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr int kPages = 20;

struct SelectorOverStack {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUNJumpBackSelectionViewController> selector;

    SelectorOverStack() {
        PlatformClock::useManualClock();
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        for (int i = 1; i < kPages; ++i) navigation->pushViewController(std::make_shared<UIViewController>(), false);
        selector = ZUNJumpBackSelectionViewController::initWithNavigationController(navigation);
        selector->view()->setFrame(UIScreen::mainScreen()->bounds());
        selector->view()->layoutIfNeeded();
        selector->scrollToLastItem();
    }
};

void BM_JumpBackSelectorScrollStep(benchmark::State& state) {
    SelectorOverStack fixture;
    auto collection = fixture.selector->collectionView();
    const double end = collection->contentSize().width - collection->bounds().size.width;
    double x = collection->contentOffset().x;
    double step = -7;
    std::int64_t emptySteps = 0;
    for (auto _ : state) {
        x += step;
        if (x < 0 || x > end) {
            step = -step;
            x += 2 * step;
        }
        collection->setContentOffset(CGPointMake(x, 0));
        collection->layoutIfNeeded();
        const auto shown = collection->visibleCells().size();
        if (shown == 0) ++emptySteps;
        benchmark::DoNotOptimize(shown);
    }
    if (end <= 0 || emptySteps != 0)
        state.SkipWithError("the selector has no length to scroll or a step showed no pages");
}
BENCHMARK(BM_JumpBackSelectorScrollStep);

}  // namespace
