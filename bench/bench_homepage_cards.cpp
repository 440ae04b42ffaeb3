// Timeline cards of a homepage: card heights for 1,000 items from the layout
// cache, a full scroll of 1,000 cards against the same list of plain cells
// (goal: at most twice as slow), and a cached layout against a new one. A
// plain cell is one label showing the card's text on as many lines as it
// takes; both scrolls check that every step had cells on screen and that the
// first screen draws their text.
// BM_HomepageCardDrawnStep: the cards on a screen in a window, scrolled a
// screen's height a step, laid out and drawn into a screen-size picture at
// scale 2 at every step (bench/BenchDrawnSteps.h);
// BM_HomepageCardFirstDrawnStep: the first such step in a new process.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchDrawnSteps.h"
#include "BenchSmoke.h"
#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Homepages/Timeline/ZUNOtherHomepagePostCell.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

const NSInteger kCardCount = benchSize<NSInteger>(1000, 20);

std::string cardText(NSInteger i) {
    return "Item " + std::to_string(i) +
           ": a comment of some length with an emoji #12 that runs over two rows on a "
           "phone screen, so the card measures its text";
}

double cardHeight(NSInteger i) {
    const NSIndexPath at = NSIndexPath::indexPathForItem(i, 0);
    return 100 + ZUNOtherHomepagePostCell::contentHeightWithContent(cardText(i), at) +
           ZUNOtherHomepagePostCell::referenceHeightWithTitleName("Ann", "quoted text", at);
}

// A list of 1,000 cards sized from the cached heights; plain cells show one
// label with the same text.
class CardList : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    explicit CardList(bool plain) : plain_(plain) {}
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return kCardCount; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath at) override {
        if (plain_) {
            auto cell = view.dequeueReusableCellWithReuseIdentifier("plain", at);
            if (cell->contentView()->subviews().empty()) {
                auto label = std::make_shared<UILabel>(CGRectInset(cell->contentView()->bounds(), 15, 8));
                label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
                label->setNumberOfLines(0);
                cell->contentView()->addSubview(label);
            }
            std::static_pointer_cast<UILabel>(cell->contentView()->subviews().front())->setText(cardText(at.row));
            return cell;
        }
        auto cell =
            std::static_pointer_cast<ZUNOtherHomepagePostCell>(view.dequeueReusableCellWithReuseIdentifier("card", at));
        cell->setCurrentIndexPath(at);
        cell->setTimelineIcontype(at.row % 6);
        cell->setTypeContent(cardText(at.row));
        cell->setHasCommentImage(false);
        cell->setReferenceTitleName("Ann");
        cell->setReferenceTitleContent("quoted text");
        cell->setIsReferenceSeperatorViewHidden(false);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath at) override {
        return CGSizeMake(UIScreen::mainScreen()->bounds().size.width, cardHeight(at.row));
    }

private:
    bool plain_;
};

// Untimed: the list's first screen drawn over white; the share of its pixels
// that are dark (the rows' text).
double darkShareOfFirstScreen(UICollectionView& view) {
    view.setContentOffset(CGPointZero);
    view.layoutIfNeeded();
    const CGSize size = view.bounds().size;
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    const CGContextRef context = UIGraphicsGetCurrentContext();
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, size.width, size.height));
    view.layer()->renderInContext(context);
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    if (!image || image->pixelData().empty()) return 0;
    const auto& rgba = image->pixelData();
    std::size_t dark = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] + rgba[i + 1] + rgba[i + 2] < 3 * 128) ++dark;
    }
    return double(dark) / double(rgba.size() / 4);
}

void scrollWholeList(benchmark::State& state, bool plain) {
    ZUNOtherHomepagePostCell::registerTextLayoutCache();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    flow->setMinimumLineSpacing(0);
    auto view = std::make_shared<UICollectionView>(screen, flow);
    ZUNOtherHomepagePostCell::registerIn(*view, "card");
    view->registerClass<UICollectionViewCell>("plain");
    auto list = std::make_shared<CardList>(plain);
    view->setDataSource(list);
    view->setDelegate(list);
    view->layoutIfNeeded();
    int steps = 0, emptySteps = 0;
    for (auto _ : state) {
        steps = emptySteps = 0;
        const CGFloat end = view->contentSize().height - screen.size.height;
        for (CGFloat y = 0; y <= end; y += screen.size.height / 2) {
            view->setContentOffset(CGPointMake(0, y));
            view->layoutIfNeeded();
            ++steps;
            if (view->visibleCells().empty()) ++emptySteps;
        }
        view->setContentOffset(CGPointZero);
    }
    // The work: every step of the scroll had cards (or plain cells) on
    // screen, and they draw their text.
    const double dark = darkShareOfFirstScreen(*view);
    if (steps == 0 || emptySteps > 0) state.SkipWithError("a scroll step showed no cells");
    if (dark < 0.005) state.SkipWithError("the first screen's rows drew no text");
    state.counters["steps"] = steps;
    state.counters["dark share"] = dark;
    ZUNOtherHomepagePostCell::unregisterTextLayoutCache();
}

void BM_HomepageCardHeights(benchmark::State& state) {
    ZUNOtherHomepagePostCell::registerTextLayoutCache();
    for (NSInteger i = 0; i < kCardCount; ++i) cardHeight(i);
    for (auto _ : state) {
        double total = 0;
        for (NSInteger i = 0; i < kCardCount; ++i) total += cardHeight(i);
        benchmark::DoNotOptimize(total);
    }
    ZUNOtherHomepagePostCell::unregisterTextLayoutCache();
}
BENCHMARK(BM_HomepageCardHeights)->Unit(benchmark::kMillisecond);

void BM_HomepageCardScroll(benchmark::State& state) {
    scrollWholeList(state, false);
}
BENCHMARK(BM_HomepageCardScroll)->Unit(benchmark::kMillisecond);

void BM_HomepagePlainCellScroll(benchmark::State& state) {
    scrollWholeList(state, true);
}
BENCHMARK(BM_HomepagePlainCellScroll)->Unit(benchmark::kMillisecond);

void BM_HomepageCardLayoutHit(benchmark::State& state) {
    ZUNOtherHomepagePostCell::registerTextLayoutCache();
    const NSIndexPath at = NSIndexPath::indexPathForItem(3, 0);
    ZUNOtherHomepagePostCell::layoutForContent(cardText(3), at);
    for (auto _ : state) benchmark::DoNotOptimize(ZUNOtherHomepagePostCell::layoutForContent(cardText(3), at));
    ZUNOtherHomepagePostCell::unregisterTextLayoutCache();
}
BENCHMARK(BM_HomepageCardLayoutHit);

void BM_HomepageCardLayoutMiss(benchmark::State& state) {
    ZUNOtherHomepagePostCell::registerTextLayoutCache();
    NSInteger row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ZUNOtherHomepagePostCell::layoutForContent(cardText(3), NSIndexPath::indexPathForItem(row++, 0)));
    }
    ZUNOtherHomepagePostCell::unregisterTextLayoutCache();
}
BENCHMARK(BM_HomepageCardLayoutMiss);

// The cards in a collection view on screen, in a window.
struct CardScreen {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> view;
    std::shared_ptr<CardList> list = std::make_shared<CardList>(false);

    CardScreen() {
        ZUNOtherHomepagePostCell::registerTextLayoutCache();
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        auto flow = std::make_shared<UICollectionViewFlowLayout>();
        flow->setMinimumLineSpacing(0);
        view = std::make_shared<UICollectionView>(UIScreen::mainScreen()->bounds(), flow);
        ZUNOtherHomepagePostCell::registerIn(*view, "card");
        view->setDataSource(list);
        view->setDelegate(list);
        owner->view()->addSubview(view);
        view->layoutIfNeeded();
    }
    ~CardScreen() { ZUNOtherHomepagePostCell::unregisterTextLayoutCache(); }
};

std::unique_ptr<BenchDrawnSteps> drawnCards() {
    auto screen = std::make_shared<CardScreen>();
    return std::make_unique<BenchDrawnSteps>(screen->view, benchVisibleCells(screen->view), screen);
}

void BM_HomepageCardDrawnStep(benchmark::State& state) {
    benchDrawnStep(state, drawnCards);
}
BENCHMARK(BM_HomepageCardDrawnStep)->Unit(benchmark::kMillisecond);

void BM_HomepageCardFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "cards");
}
BENCHMARK(BM_HomepageCardFirstDrawnStep)
    ->Iterations(benchIterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchDrawnStepsMain(argc, argv, {{"cards", drawnCards}});
}
