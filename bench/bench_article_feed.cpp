// A feed of 1,000 articles in a collection view filled by the article cell
// manager, the styles mixed in turn (every style of the news model's style
// table), titles of one to three lines, every picture an address in the
// memory cache:
// - BM_ArticleFeedHeights: the height estimate of every article
//   (sizeForItemAtIndexPath, as the flow layout asks it on a reload).
// - BM_ArticleFeedFullScroll: the feed scrolled from top to bottom in steps of
//   the screen's height, the visible cells laid out (cells configured as they
//   come in) and drawn into a screen-sized 2× image context at every step.
// Each is measured against the same collection view holding 1,000 plain cells
// (argument 0) of one label and the article's pictures (the same cached
// pictures the article shows, up to three, in plain image views of a
// thumbnail's size): their height is one measurement of the label's one-line
// text, and for the scroll they take the article rows' heights, so both lists
// show the same rows and pictures at every step. The goal is at most twice
// the plain figure. Both check what they did: every article measured, every
// step with rows on screen, and the first screen drawn (the rows covering the
// picture, a cached picture's grey among them); a run that did not stops
// with an error.
//
// BM_ArticleFeedFirstDrawnStep: the first drawn step of the feed (the rich
// one, a screen at 2×) in a new process (bench/BenchDrawnSteps.h).
//
// Read states and view counts are looked up while the feed is made (one
// scroll through it and the main queue drained), so the figures are those of
// a feed already on screen. Every article the feed shows goes into the
// search index, as on the device.
//
// The search index as it fills (argument: the items it holds before):
// - BM_ArticleFeedPage: "load more" on a feed on screen, a page of 10 new
//   articles handed to the article cell manager (which indexes them), the
//   collection reloaded and the new page laid out. CPU: the main thread's
//   CPU time per page (Time: wall, with the waits for the view counts);
//   cpu_ms: the whole process's (the index writes on its own queue). 30
//   pages per run after one untimed, so the feed grows the same for each
//   argument. The goal: the same CPU at 5,000 items as at 10 (ratio ≤ 1.2).
// - BM_ArticleFeedSecondStart: a start of a new process (this program, run
//   with --feed-start) whose container holds an index of that many items: the
//   feed's first page of 10 articles made, indexed and laid out. Time: that
//   process's main-thread CPU time from its start to the page on screen;
//   cpu_ms: the process's CPU time until the index has stored the page. The
//   goal: 5,000 items within 10 ms of 10.
// Both check that the index holds every article handed over.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchDrawnSteps.h"
#include "BenchProcessCPU.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel+ZUNSearch.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

const int kArticles = benchSize(1000, 50);
constexpr int kPictures = 40;
constexpr uint8_t kPictureGrey = 180;  // every cached picture's pixels, opaque

// Built by appending: GCC 12 at -O3 warns falsely on "literal" + std::string.
std::string numbered(std::string prefix, int i, const char* suffix = "") {
    prefix += std::to_string(i);
    prefix += suffix;
    return prefix;
}

std::string pictureURL(int i) {
    return numbered("http://127.0.0.1:9/feed-pictures/", i % kPictures, ".jpg");
}

std::string title(int i) {
    static const char* const kParts[] = {"版本更新公告", "Guild war 战报：", "新英雄技能详解与实战攻略",
                                         "Patch notes for the spring season", "玩家投稿精选"};
    std::string out = numbered("#", i, " ");
    const int parts = 1 + (i * 7) % 5;  // one to three lines at the phone's width
    for (int p = 0; p < parts; ++p) out += kParts[(i + p) % 5];
    return out;
}

// One server object of the style, with every field its kind reads.
Json article(const std::string& style, int i) {
    const std::string id = numbered("a", i);
    static const char* const kLabels[] = {"hot", "new", "recommend", ""};
    Json params = {{"article_id", id}};
    Json object{{"style", style},
                {"type", "article"},
                {"title", title(i)},
                {"abstract", "摘要 summary of the article"},
                {"publish_time", 1700000000 - i * 3600},
                {"view_count", i * 13 % 5000},
                {"label", kLabels[i % 4]},
                {"target", "article-" + id},
                {"identifier", id}};
    if (style == "text" || style == "vote" || style == "forum-thread-text") {
        object["icon"] = pictureURL(i);
        object["forum_title"] = "沧岭论坛";
    } else if (style == "graphic" || style == "pk" || style == "exam" || style == "video") {
        object["cover"] = pictureURL(i);
        object["duration"] = 95 + i % 600;
    } else if (style == "forum-thread-graphic") {
        object["cover"] = pictureURL(i);
        object["forum_title"] = "沧岭论坛";
        object["images"] = Json::array({pictureURL(i), pictureURL(i + 1), pictureURL(i + 2)});
    } else if (style == "album") {
        Json covers = Json::array(), images = Json::array();
        for (int p = 0; p < 3; ++p) {
            covers.push_back(pictureURL(i + p));
            images.push_back({{"url", covers.back()}, {"desc", ""}});
        }
        object["cover"] = covers;
        object["images"] = images;
        object["comment_count"] = i % 40;
        object["like_count"] = i % 90;
        params = {{"album_id", id}, {"images", images}};
    } else if (style == "topic") {
        object["thumb"] = pictureURL(i);
        object["isTopic"] = i % 2 == 0;
    } else if (style.rfind("lineup_", 0) == 0) {
        params = {{"lineup_id", id}};
    } else if (style == "activity") {
        object["cover"] = pictureURL(i);
        object["begin_time"] = 1700000000 - 86400;
        object["end_time"] = 1700000000 + 86400 * (i % 9);
    } else if (style == "encounter") {
        object["avatar"] = pictureURL(i);
        object["desc"] = "想找一起开黑的朋友，周末晚上都在线";
    } else if (style == "recommended-expert-help") {
        object["desc"] = "资深玩家，擅长打野与团战指挥";
        object["banner"] = pictureURL(i);
    } else if (style == "tab-expert-help") {
        object["desc"] = "资深玩家，擅长打野与团战指挥";
        object["expert_avatar"] = pictureURL(i);
    }
    object["entry"] = {{"type", "article"}, {"params", params}, {"title", title(i)}};
    return object;
}

Json articles() {
    std::vector<std::string> styles;
    for (const auto& [style, cls] : ZUNNewsModel::containerOfParsingModelClass()) styles.push_back(style);
    Json infos = Json::array();
    for (int i = 0; i < kArticles; ++i) infos.push_back(article(styles[i % styles.size()], i));
    return infos;
}

void runMainQueueUntil(const std::function<bool()>& done) {
    while (!done()) NSRunLoop::mainRunLoop()->runMode(NSDefaultRunLoopMode, 0.05);
}

// The owner's forwarding of the collection view's questions, as the feed
// pages do it.
struct ArticleSource : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::shared_ptr<ZUNArticleCellManager> manager;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override {
        return manager->numberOfItemsInSection(section);
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override {
        return manager->cellForItemAtIndexPath(indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return manager->sizeForItemAtIndexPath(indexPath);
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger section) override {
        return manager->minimumLineSpacingForSectionAtIndex(section);
    }
};

// The picture addresses an article object shows, in its fields' order.
std::vector<std::string> articlePictures(const Json& object) {
    std::vector<std::string> urls;
    for (const char* field : {"icon", "cover", "thumb", "avatar", "banner", "expert_avatar", "images"}) {
        if (!object.contains(field)) continue;
        const Json& value = object[field];
        for (const Json& item : value.is_array() ? value : Json::array({value})) {
            if (item.is_string()) urls.push_back(item.get<std::string>());
            if (item.is_object() && item.contains("url")) urls.push_back(item["url"].get<std::string>());
        }
    }
    urls.erase(std::unique(urls.begin(), urls.end()), urls.end());
    return urls;
}

constexpr int kPlainPictures = 3;
constexpr CGFloat kPlainPictureWidth = 100, kPlainPictureHeight = 75;

// One label over a row of up to three pictures, each a plain image view of a
// thumbnail's size filled from the memory cache, on the list's cell
// background as the article cells are.
class PlainCell : public UICollectionViewCell {
public:
    explicit PlainCell(CGRect frame) : UICollectionViewCell(frame) {
        setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfListOrCardBackground());
        label_->setFrame(CGRectMake(10, 0, frame.size.width - 20, 30));
        label_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        label_->setFont(ZUNDiscoveryStyleSheet::currentStyleSheet()->fontOfBoldH3());
        contentView()->addSubview(label_);
        for (int p = 0; p < kPlainPictures; ++p) {
            auto picture = std::make_shared<UIImageView>(
                CGRectMake(10 + p * (kPlainPictureWidth + 8), 34, kPlainPictureWidth, kPlainPictureHeight));
            picture->setContentMode(UIViewContentModeScaleAspectFill);
            picture->setClipsToBounds(true);
            contentView()->addSubview(picture);
            pictures_.push_back(picture);
        }
    }
    void show(const std::string& text, const std::vector<std::string>& urls) {
        label_->setText(text);
        for (size_t p = 0; p < pictures_.size(); ++p) {
            std::shared_ptr<UIImage> image;
            if (p < urls.size()) {
                image = ZUNImageCache::sharedImageCache()->imageFromMemoryCacheForKey(
                    ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(urls[p])));
            }
            pictures_[p]->setHidden(!image);
            pictures_[p]->setImage(std::move(image));
        }
    }

private:
    std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>(CGRectZero);
    std::vector<std::shared_ptr<UIImageView>> pictures_;
};

// The plain list: one label per row with the article's title on one line,
// over the article's pictures.
struct PlainSource : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> pictures;
    std::vector<CGFloat> heights;  // the article rows' heights

    // A one-label cell's own estimate: its text measured on one line.
    CGSize sizeOfItem(NSInteger item, CGFloat width) const {
        NSAttributeDictionary attributes;
        attributes.emplace(NSFontAttributeName, ZUNDiscoveryStyleSheet::currentStyleSheet()->fontOfBoldH3());
        const CGRect text = boundingRectWithSize(texts[static_cast<size_t>(item)], CGSizeMake(0, 0),
                                                 NSStringDrawingUsesLineFragmentOrigin, attributes);
        return CGSizeMake(width, text.size.height + 20);
    }

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override {
        return static_cast<NSInteger>(texts.size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection,
                                                                 NSIndexPath indexPath) override {
        auto cell =
            std::static_pointer_cast<PlainCell>(collection.dequeueReusableCellWithReuseIdentifier("plain", indexPath));
        const auto item = static_cast<size_t>(indexPath.item());
        cell->show(texts[item], pictures[item]);
        return cell;
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collection, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return CGSizeMake(collection.bounds().size.width, heights[static_cast<size_t>(indexPath.item())]);
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger) override {
        return ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOf1px();
    }
};

// The feed (rich) or the plain list on the screen, in a window.
struct Feed {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> collection;
    std::shared_ptr<ArticleSource> articleSource = std::make_shared<ArticleSource>();
    std::shared_ptr<PlainSource> plainSource = std::make_shared<PlainSource>();
    bool rich;

    explicit Feed(bool rich) : rich(rich) {
        benchSandbox();
        PlatformClock::useManualClock();
        const CGRect screen = UIScreen::mainScreen()->bounds();
        window = std::make_shared<UIWindow>(screen);
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        collection = UICollectionView::initWithFrame(screen, std::make_shared<UICollectionViewFlowLayout>());
        owner->view()->addSubview(collection);

        std::vector<uint8_t> grey(120 * 120 * 4, kPictureGrey);
        for (std::size_t alpha = 3; alpha < grey.size(); alpha += 4) grey[alpha] = 255;
        auto picture = UIImage::imageWithRGBAData(120, 120, std::move(grey));
        for (int i = 0; i < kPictures; ++i)
            ZUNImageCache::sharedImageCache()->storeImage(
                picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(pictureURL(i))));

        const Json infos = articles();
        if (rich) {
            bool filled = false;
            articleSource->manager =
                ZUNArticleCellManager::initWithCollectionView(collection, infos, owner, [&filled] { filled = true; });
            runMainQueueUntil([&filled] { return filled; });
        }
        for (const auto& model : ZUNArticleCellManager::newsModelsOfArray(infos)) {
            plainSource->texts.push_back(model->title.value_or(std::string()));
            plainSource->heights.push_back(ZUNArticleViewBase::estimatedHeightWithData(*model, screen.size.width));
        }
        for (const Json& info : infos) plainSource->pictures.push_back(articlePictures(info));
        if (rich) {
            collection->setDataSource(articleSource);
            collection->setDelegate(articleSource);
        } else {
            collection->registerClass<PlainCell>("plain");
            collection->setDataSource(plainSource);
            collection->setDelegate(plainSource);
        }
        collection->reloadData();
        collection->layoutIfNeeded();
        // Every article's read state looked up once, as a feed on screen has.
        scrollThrough(nullptr);
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    }

    // Screen-height steps from the top to the end, laid out (and drawn into
    // the context when one is given) at every step; answers the steps, and
    // counts those that had rows on screen.
    int stepsWithRows = 0;
    int scrollThrough(const CGContextRef* context) {
        const CGFloat step = collection->bounds().size.height;
        const CGFloat end = collection->contentSize().height - step;
        int steps = 0;
        for (CGFloat y = 0;; y += step) {
            collection->setContentOffset(CGPointMake(0, std::min(y, end)));
            collection->layoutIfNeeded();
            if (!collection->visibleCells().empty()) ++stepsWithRows;
            if (context) {
                // A layer draws in its own space, where a scrolled view's
                // bounds start at its offset: moved back by it, the context
                // shows the rows on screen.
                const CGPoint offset = collection->bounds().origin;
                CGContextSaveGState(*context);
                CGContextTranslateCTM(*context, -offset.x, -offset.y);
                collection->layer()->renderInContext(*context);
                CGContextRestoreGState(*context);
            }
            ++steps;
            if (y >= end) break;
        }
        collection->setContentOffset(CGPointZero);
        collection->layoutIfNeeded();
        return steps;
    }
};

// Untimed: the first screen drawn over a magenta fill. Answers the share of
// its pixels the rows covered, and whether a cached picture's grey shows.
struct Drawn {
    double covered = 0;
    bool pictures = false;
};
Drawn drawnFirstScreen(Feed& feed) {
    const CGSize size = feed.collection->bounds().size;
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    const CGContextRef context = UIGraphicsGetCurrentContext();
    CGContextSetRGBFillColor(context, 1, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, size.width, size.height));
    feed.collection->layer()->renderInContext(context);
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    Drawn drawn;
    if (!image) return drawn;
    const auto& rgba = image->pixelData();
    std::size_t covered = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (!(rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255)) ++covered;
        if (rgba[i] == kPictureGrey && rgba[i + 1] == kPictureGrey && rgba[i + 2] == kPictureGrey)
            drawn.pictures = true;
    }
    drawn.covered = rgba.empty() ? 0 : double(covered) / double(rgba.size() / 4);
    return drawn;
}

void BM_ArticleFeedHeights(benchmark::State& state) {
    Feed feed(state.range(0) != 0);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    int measured = 0;
    for (auto _ : state) {
        CGFloat total = 0;
        measured = 0;
        for (NSInteger i = 0; i < kArticles; ++i) {
            const auto indexPath = NSIndexPath::indexPathForItem(i, 0);
            const CGFloat height = feed.rich ? feed.articleSource->manager->sizeForItemAtIndexPath(indexPath).height
                                             : feed.plainSource->sizeOfItem(i, width).height;
            if (height > 0) ++measured;
            total += height;
        }
        benchmark::DoNotOptimize(total);
    }
    if (measured != kArticles) state.SkipWithError("not every article has a height");
    state.counters["items"] = kArticles;
}
BENCHMARK(BM_ArticleFeedHeights)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ArticleFeedFullScroll(benchmark::State& state) {
    Feed feed(state.range(0) != 0);
    UIGraphicsBeginImageContextWithOptions(feed.collection->bounds().size, true, 2);
    const CGContextRef context = UIGraphicsGetCurrentContext();
    int steps = 0;
    for (auto _ : state) {
        feed.stepsWithRows = 0;
        steps = feed.scrollThrough(&context);
    }
    UIGraphicsEndImageContext();
    const Drawn drawn = drawnFirstScreen(feed);
    if (steps == 0 || feed.stepsWithRows != steps) state.SkipWithError("a scroll step showed no rows");
    if (drawn.covered < 0.5 || !drawn.pictures) state.SkipWithError("the rows and their pictures were not drawn");
    state.counters["steps"] = steps;
    state.counters["drawn share"] = drawn.covered;
    state.counters["content height"] = feed.collection->contentSize().height;
}
BENCHMARK(BM_ArticleFeedFullScroll)->ArgName("rich")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rich feed on screen, for its first drawn step in a new process.
std::unique_ptr<BenchDrawnSteps> drawnFeed() {
    auto feed = std::make_shared<Feed>(true);
    return std::make_unique<BenchDrawnSteps>(feed->collection, benchVisibleCells(feed->collection), feed);
}

void BM_ArticleFeedFirstDrawnStep(benchmark::State& state) {
    benchFirstDrawnStep(state, "feed");
}
BENCHMARK(BM_ArticleFeedFirstDrawnStep)->Iterations(benchIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The index at the start of a page or of a start: `count` articles other
// than the feed's, indexed as the feed indexes them.
constexpr int kIndexedFirst = 100000;
constexpr int kPageArticles = 10;

Json articlesFrom(int first, int count) {
    std::vector<std::string> styles;
    for (const auto& [style, cls] : ZUNNewsModel::containerOfParsingModelClass()) styles.push_back(style);
    Json infos = Json::array();
    for (int i = first; i < first + count; ++i) infos.push_back(article(styles[i % styles.size()], i));
    return infos;
}

// `count` articles other than the feed's, indexed in one call (the items the
// search manager makes of them).
bool fillIndex(int count) {
    auto index = CSSearchableIndex::defaultSearchableIndex();
    index->deleteAllSearchableItemsWithCompletionHandler();
    auto search = ZUNSearchManager::manager();
    if (!search) return false;
    std::vector<std::shared_ptr<CSSearchableItem>> items;
    for (const auto& model : ZUNArticleCellManager::newsModelsOfArray(articlesFrom(kIndexedFirst, count)))
        search->fetchContentAttributeSetForArticle(ZUNSearchArticleOfNews(*model), [&items](const auto& set) {
            items.push_back(std::make_shared<CSSearchableItem>(set->relatedUniqueIdentifier.value_or(""),
                                                               ZUNSearchManager::articleDomainIdentifer(), set));
        });
    index->indexSearchableItems(items);
    return index->platformItemCount() == static_cast<std::size_t>(count);
}

double mainThreadCPUSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A collection view in a window, its articles from the cell manager.
struct IndexedFeed {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> collection;
    std::shared_ptr<ArticleSource> source = std::make_shared<ArticleSource>();

    explicit IndexedFeed(const Json& firstPage) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        window = std::make_shared<UIWindow>(screen);
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        collection = UICollectionView::initWithFrame(screen, std::make_shared<UICollectionViewFlowLayout>());
        owner->view()->addSubview(collection);
        auto picture = UIImage::imageWithRGBAData(120, 120, std::vector<uint8_t>(120 * 120 * 4, 180));
        for (int i = 0; i < kPictures; ++i)
            ZUNImageCache::sharedImageCache()->storeImage(
                picture, ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(pictureURL(i))));
        bool filled = false;
        source->manager =
            ZUNArticleCellManager::initWithCollectionView(collection, firstPage, owner, [&filled] { filled = true; });
        runMainQueueUntil([&filled] { return filled; });
        collection->setDataSource(source);
        collection->setDelegate(source);
        show();
    }

    // The rows reloaded and the last screen of them laid out.
    void show() {
        collection->reloadData();
        collection->layoutIfNeeded();
        const CGFloat end = collection->contentSize().height - collection->bounds().size.height;
        collection->setContentOffset(CGPointMake(0, std::max<CGFloat>(0, end)));
        collection->layoutIfNeeded();
    }
};

void BM_ArticleFeedPage(benchmark::State& state) {
    benchSandbox();
    PlatformClock::useManualClock();
    const int indexed = static_cast<int>(state.range(0));
    if (!fillIndex(indexed)) {
        state.SkipWithError("the index does not hold what was indexed");
        return;
    }
    auto index = CSSearchableIndex::defaultSearchableIndex();
    IndexedFeed feed(articlesFrom(0, kPageArticles));
    int next = kPageArticles;
    auto loadMore = [&] {
        const auto news = ZUNArticleCellManager::newsModelsOfArray(articlesFrom(next, kPageArticles));
        next += kPageArticles;
        bool added = false;
        feed.source->manager->addMoreNews(news, [&added] { added = true; });
        runMainQueueUntil([&added] { return added; });
        feed.show();
    };
    loadMore();  // first uses (cells of every style made once) left out
    const auto writesBefore = index->platformStoreWrites();
    const double cpuBefore = benchProcessCPUSeconds();
    for (auto _ : state) loadMore();
    const double cpu = benchProcessCPUSeconds() - cpuBefore;
    // What reached the index and the collection (the waits store what is
    // still pending).
    const auto stored = index->platformItemCount();
    if (stored != static_cast<std::size_t>(indexed + next) ||
        feed.collection->numberOfItemsInSection(0) != static_cast<NSInteger>(next)) {
        state.SkipWithError("the index or the feed lacks articles of the pages");
        return;
    }
    benchReportProcessCPU(state, cpu);
    state.counters["index_writes_per_page"] =
        static_cast<double>(index->platformStoreWrites() - writesBefore) / static_cast<double>(state.iterations());
    state.counters["items_indexed"] = static_cast<double>(stored);
}
BENCHMARK(BM_ArticleFeedPage)
    ->ArgName("indexed")
    ->Arg(10)
    ->Arg(benchSize(5000, 200))
    ->Iterations(benchIterations(30))
    ->Unit(benchmark::kMillisecond);

// This program run as a new process on the container under `root`: the
// feed's first page shown, then (untimed) the index checked. Prints
// "main_cpu_ms=… cpu_ms=… items=…"; exit status 0 when the index holds
// `expected` items. fill > 0: a first start, which fills the index with
// that many other articles before.
int feedStart(const std::filesystem::path& root, std::size_t expected, int fill) {
    PlatformSandbox::setRoot(root / "device");
    PlatformClock::useManualClock();
    if (fill > 0 && !fillIndex(fill)) return 1;
    IndexedFeed feed(articlesFrom(0, kPageArticles));
    const double mainCPU = mainThreadCPUSeconds();
    const auto stored = CSSearchableIndex::defaultSearchableIndex()->platformItemCount();
    std::printf("main_cpu_ms=%.3f cpu_ms=%.3f items=%zu\n", mainCPU * 1000, benchProcessCPUSeconds() * 1000, stored);
    std::fflush(stdout);
    return stored == expected ? 0 : 1;
}

// Runs this program with --feed-start; answers its figures (false on a
// failure).
bool runFeedStart(const std::filesystem::path& root, std::size_t expected, int fill, double& mainCPUms, double& cpuMs) {
    std::string text;
    std::size_t items = 0;
    return benchRunThisProgram({"--feed-start", root.string(), std::to_string(expected), std::to_string(fill)}, text) &&
           std::sscanf(text.c_str(), "main_cpu_ms=%lf cpu_ms=%lf items=%zu", &mainCPUms, &cpuMs, &items) == 3;
}

void BM_ArticleFeedSecondStart(benchmark::State& state) {
    const auto& sandbox = benchSandbox();
    const int indexed = static_cast<int>(state.range(0));
    const std::filesystem::path root = sandbox.root / ("start-" + std::to_string(indexed));
    std::filesystem::remove_all(root);
    const auto expected = static_cast<std::size_t>(indexed + kPageArticles);
    double mainCPU = 0, cpu = 0;
    if (!runFeedStart(root, expected, indexed, mainCPU, cpu)) {  // the first start fills the index
        state.SkipWithError("the first start failed or its index lacks articles");
        return;
    }
    std::vector<double> processCPU;
    for (auto _ : state) {
        if (!runFeedStart(root, expected, 0, mainCPU, cpu)) {
            state.SkipWithError("the start failed or its index lacks articles");
            return;
        }
        state.SetIterationTime(mainCPU / 1000);
        processCPU.push_back(cpu);
    }
    std::sort(processCPU.begin(), processCPU.end());
    state.counters["cpu_ms"] = processCPU[processCPU.size() / 2];
    state.counters["items_indexed"] = static_cast<double>(expected);
}
BENCHMARK(BM_ArticleFeedSecondStart)
    ->ArgName("indexed")
    ->Arg(10)
    ->Arg(benchSize(5000, 200))
    ->Iterations(benchIterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--feed-start")
        return feedStart(argv[2], static_cast<std::size_t>(std::stoul(argv[3])), std::stoi(argv[4]));
    return benchDrawnStepsMain(argc, argv, {{"feed", drawnFeed}});
}
