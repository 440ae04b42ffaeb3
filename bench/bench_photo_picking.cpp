// Opening a 5,000-photo album in the photo picker and scrolling its grid from
// top to bottom one row per step (cells configured, thumbnails asked of the
// library and delivered on the main queue as on the device), against the
// platform's collection view with plain image cells of the same count and
// layout. Counters: steps, cells made, thumbnail requests.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <set>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

namespace {

const int kPhotos = benchSize(5000, 200);
const CGRect kScreen = CGRectMake(0, 0, 375, 667);

void pickingBenchRunMainLoop() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

// Waits for the library's queues and the main-queue deliveries to end.
void pickingBenchSettle() {
    PlatformRunUntilQuiet(60);
}

const std::vector<std::shared_ptr<PHAsset>>& pickingBenchLibrary() {
    static const auto photos = [] {
        benchSandbox();
        PlatformClock::useManualClock();
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        std::vector<std::shared_ptr<PHAsset>> saved;
        auto library = PHPhotoLibrary::sharedPhotoLibrary();
        for (int i = 0; i < kPhotos; ++i)
            saved.push_back(library->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(600, 400), 1),
                                                       PHAssetMediaType::Image,
                                                       NSDate::dateWithTimeIntervalSince1970(1000 + i)));
        pickingBenchSettle();
        return saved;
    }();
    return photos;
}

struct PickingRun {
    std::shared_ptr<ZUNPhotoPickerViewController> run;
    std::shared_ptr<ZUNPhotoPickerAlbumViewController> grid;
    PickingRun() {
        run = ZUNPhotoPickerViewController::initWithCompletion(nullptr, 9);
        run->view()->setFrame(kScreen);
        run->view()->layoutIfNeeded();
        // From the second run on the stored count (5000) has the library made
        // on a background queue behind the loading screen.
        for (int turn = 0; turn < 100000 && !grid; ++turn) {
            grid = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(run->topViewController());
            if (!grid) NSRunLoop::mainRunLoop()->runMode(NSDefaultRunLoopMode, 0.001);
        }
        if (!grid) std::abort();
        grid->view()->setFrame(kScreen);
        grid->collectionView()->setFrame(kScreen);
        grid->collectionView()->layoutIfNeeded();
    }
};

void BM_OpenAlbumOf5000(benchmark::State& state) {
    pickingBenchLibrary();
    std::size_t photos = 0;
    for (auto _ : state) {
        PickingRun open;
        photos = open.grid->photos().size();
        benchmark::DoNotOptimize(open.grid->collectionView()->visibleCells().size());
        state.PauseTiming();
        open = PickingRun();
        pickingBenchSettle();
        state.ResumeTiming();
    }
    state.counters["photos"] = static_cast<double>(photos);
    if (photos != static_cast<std::size_t>(kPhotos)) state.SkipWithError("the album does not list every photo");
}
BENCHMARK(BM_OpenAlbumOf5000)->Unit(benchmark::kMillisecond);

// Steps one row at a time from the top to the end; answers the steps taken
// and adds the cells seen.
template <class Grid>
int64_t scrollToEnd(const Grid& collectionView, std::set<const void*>& cells) {
    const auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collectionView->collectionViewLayout());
    const CGFloat row = layout->itemSize().height + layout->minimumLineSpacing();
    collectionView->setContentOffset(CGPointMake(0, 0));
    collectionView->layoutIfNeeded();
    const CGFloat end = collectionView->contentSize().height - collectionView->bounds().size.height;
    int64_t steps = 0;
    for (CGFloat y = 0; y <= end; y += row) {
        collectionView->setContentOffset(CGPointMake(0, y));
        collectionView->layoutIfNeeded();
        pickingBenchRunMainLoop();
        for (const auto& cell : collectionView->visibleCells()) cells.insert(cell.get());
        ++steps;
    }
    return steps;
}

void BM_ScrollPickerGrid(benchmark::State& state) {
    const auto& photos = pickingBenchLibrary();
    PickingRun open;
    int64_t steps = 0;
    std::set<const void*> cells;
    for (auto _ : state) steps += scrollToEnd(open.grid->collectionView(), cells);
    pickingBenchSettle();
    int64_t requested = 0;
    for (const auto& photo : photos)
        if (ZUNAPCPHLibraryAsset::cachedThumbnail(photo->localIdentifier())) ++requested;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["step_us"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells_made"] = static_cast<double>(cells.size());
    state.counters["thumbnail_requests"] = static_cast<double>(requested);
    if (steps == 0 || cells.empty() || requested == 0)
        state.SkipWithError("the grid did not scroll, show cells or ask for thumbnails");
}
BENCHMARK(BM_ScrollPickerGrid)->Unit(benchmark::kMillisecond);

// The same grid of plain image cells.
struct PlainCells : UICollectionViewDataSource {
    std::shared_ptr<UIImage> image = std::make_shared<UIImage>(CGSizeMake(300, 200), 1);
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return kPhotos + 1; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath ip) override {
        auto cell = view.dequeueReusableCellWithReuseIdentifier("plain", ip);
        auto imageView = std::dynamic_pointer_cast<UIImageView>(
            cell->contentView()->subviews().empty() ? nullptr : cell->contentView()->subviews().front());
        if (!imageView) {
            imageView = std::make_shared<UIImageView>(cell->contentView()->bounds());
            cell->contentView()->addSubview(imageView);
        }
        imageView->setImage(image);
        return cell;
    }
};

void BM_ScrollPlainCollectionView(benchmark::State& state) {
    benchSandbox();
    PlatformClock::useManualClock();
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(sheet->albumCellSpacing());
    layout->setMinimumLineSpacing(sheet->albumCellSpacing());
    layout->setItemSize(CGSizeMake(sheet->albumCellSize(), sheet->albumCellSize()));
    layout->setSectionInset(UIEdgeInsetsMake(sheet->albumCellSpacing(), 0, sheet->albumCellSpacing(), 0));
    auto view = UICollectionView::initWithFrame(kScreen, layout);
    view->registerClass<UICollectionViewCell>("plain");
    auto cells = std::make_shared<PlainCells>();
    view->setDataSource(cells);
    view->layoutIfNeeded();
    int64_t steps = 0;
    std::set<const void*> seen;
    for (auto _ : state) steps += scrollToEnd(view, seen);
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["step_us"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells_made"] = static_cast<double>(seen.size());
}
BENCHMARK(BM_ScrollPlainCollectionView)->Unit(benchmark::kMillisecond);

}  // namespace
