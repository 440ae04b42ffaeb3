#include "Sections/Shared/Discovery/ViewController/ZUNGalleryViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel+ZUNSearch.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNGalleryCollectionViewCell.h"
#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The grid's fixed spacing (design points, not scaled).
constexpr CGFloat kLineSpacing = 16;
constexpr CGFloat kInteritemSpacing = 112.0 / 9.0;
constexpr CGFloat kSideInset = 128.0 / 9.0;
constexpr CGFloat kTitleBoxHeight = 100;

CGFloat galleryTitleFontSize() {
    return UIScreen::mainScreen()->bounds().size.width * 28.0 / 720.0;
}

}  // namespace

ZUNGalleryViewController::ZUNGalleryViewController(PassKey<ZUNGalleryViewController>) {}
ZUNGalleryViewController::~ZUNGalleryViewController() = default;

std::shared_ptr<ZUNGalleryViewController> ZUNGalleryViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNGalleryViewController>(PassKey<ZUNGalleryViewController>());
    page->entryParams = params;
    if (params.is_object()) {
        auto code = params.find("game_code");
        if (code != params.end() && code->is_string()) page->gameCode_ = code->get<std::string>();
    }
    return page;
}

void ZUNGalleryViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNGalleryViewController>("ZUNGalleryViewController");
}

std::optional<CGSize> ZUNGalleryViewController::cachedItemSize(NSInteger index) const {
    auto found = cellHeights_.find(index);
    if (found == cellHeights_.end()) return std::nullopt;
    return found->second;
}

void ZUNGalleryViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    start_ = 0;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(kLineSpacing);
    layout->setMinimumInteritemSpacing(kInteritemSpacing);
    layout->setSectionInset(UIEdgeInsets{kLineSpacing, kSideInset, kLineSpacing, kSideInset});
    collectionView_ = UICollectionView::initWithFrame(view()->bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->registerClass<ZUNGalleryCollectionViewCell>(ZUNGalleryCollectionViewCell::kIdentifier);
    collectionView_->setAlwaysBounceVertical(true);
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectionView_->setDataSource(self<ZUNGalleryViewController>());
    collectionView_->setDelegate(self<ZUNGalleryViewController>());
    view()->addSubview(collectionView_);
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNGalleryViewController>()));
    std::weak_ptr<ZUNGalleryViewController> weakSelf = self<ZUNGalleryViewController>();
    zun_addInfiniteScrollingHandler(*collectionView_, [weakSelf] {
        if (auto page = weakSelf.lock()) page->queryDataWithStart(page->start_, kPageSpan);
    });
    queryData();
}

void ZUNGalleryViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (!collectionView_) return;
    for (const auto& indexPath : collectionView_->indexPathsForSelectedItems())
        collectionView_->deselectItemAtIndexPath(indexPath, true);
}

void ZUNGalleryViewController::queryData() {
    start_ = 0;
    queryDataWithStart(0, kPageSpan);
}

void ZUNGalleryViewController::queryDataWithStart(std::int64_t start, NSInteger span) {
    ZUN_ASSERT_MAIN_THREAD();
    if (start == 0) ++generation_;
    const std::uint64_t generation = generation_;
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNGalleryViewController> weakSelf = self<ZUNGalleryViewController>();
    if (start == 0) ZUNShowPlaceholderWhileLoading(*manager, loadingView_);
    manager->galleryWithGameCode(
        gameCode_.value_or(std::string()), static_cast<NSInteger>(start), span,
        [weakSelf, start, span, generation](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || generation != page->generation_) return;
            page->pageArrived(start, span, response ? response->responseObject() : Json());
        },
        [weakSelf, start, generation](const auto&) {
            auto page = weakSelf.lock();
            if (!page || generation != page->generation_) return;
            page->pageFailed(start);
        });
}

void ZUNGalleryViewController::pageArrived(std::int64_t start, NSInteger span, const Json& answer) {
    const Json empty = Json::array();
    const Json& array =
        answer.is_object() && answer.contains("albums") && answer["albums"].is_array() ? answer["albums"] : empty;
    std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums;
    for (auto& album : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNGalleryNewsModel>(array)) {
        if (album) albums.push_back(std::move(album));
    }
    if (auto search = ZUNSearchManager::manager()) {
        for (const auto& album : albums) search->indexArticle(ZUNSearchArticleOfNews(*album));
    }
    // The server's offset counts what it sent, mapped or not.
    const auto received = static_cast<std::int64_t>(array.size());
    if (received >= span) {
        zun_infiniteScrollingSetNormal(*collectionView_);
    } else if (start != 0) {
        zun_infiniteScrollingReachEnd(*collectionView_);
    }
    if (start == 0) {
        if (albums.empty()) loadingView_->empty();
        reloadData(std::move(albums));
    } else {
        addMoreData(std::move(albums));
    }
    start_ += received;
}

void ZUNGalleryViewController::pageFailed(std::int64_t start) {
    if (start == 0) {
        loadingView_->failed();
    } else {
        zun_infiniteScrollingFailWithText(*collectionView_, std::nullopt);
    }
}

void ZUNGalleryViewController::reloadData(std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums) {
    albums_.clear();
    cellHeights_.clear();
    addMoreData(std::move(albums));
}

void ZUNGalleryViewController::addMoreData(std::vector<std::shared_ptr<ZUNGalleryNewsModel>> albums) {
    // The row of the last album so far gets a neighbour: its cached size no
    // longer holds.
    if (albums_.size() % 2 == 1 && !albums.empty()) cellHeights_.erase(static_cast<NSInteger>(albums_.size()) - 1);
    albums_.insert(albums_.end(), albums.begin(), albums.end());
    if (collectionView_) collectionView_->reloadData();
}

CGFloat ZUNGalleryViewController::itemWidthForGridWidth(CGFloat gridWidth) {
    return (gridWidth - 2 * kSideInset - kInteritemSpacing) * 0.5;
}

CGFloat ZUNGalleryViewController::calculateHeightWithWidth(CGFloat width, const std::string& text, CGFloat fontSize) {
    NSAttributeDictionary attributes;
    attributes.emplace(NSFontAttributeName, UIFont::systemFontOfSize(fontSize));
    return boundingRectWithSize(text, CGSizeMake(width, kTitleBoxHeight), NSStringDrawingUsesLineFragmentOrigin,
                                attributes)
        .size.height;
}

CGFloat ZUNGalleryViewController::calculateItemTextHeightForText(const std::optional<std::string>& text,
                                                                 CGFloat itemWidth) {
    const CGFloat fontSize = galleryTitleFontSize();
    const CGFloat line = UIFont::systemFontOfSize(fontSize)->lineHeight();
    if (!text || text->empty()) return line;
    return calculateHeightWithWidth(itemWidth, *text, fontSize) > line ? 2 * line : line;
}

NSInteger ZUNGalleryViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(albums_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNGalleryViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                       NSIndexPath indexPath) {
    auto cell =
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNGalleryCollectionViewCell::kIdentifier, indexPath);
    if (auto gallery = std::dynamic_pointer_cast<ZUNGalleryCollectionViewCell>(cell);
        gallery && indexPath.item() >= 0 && static_cast<std::size_t>(indexPath.item()) < albums_.size())
        gallery->updateCellInfoForData(albums_[indexPath.item()]);
    return cell;
}

std::optional<CGSize> ZUNGalleryViewController::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                       UICollectionViewLayout&, NSIndexPath indexPath) {
    const NSInteger index = indexPath.item();
    if (auto cached = cachedItemSize(index); cached && cached->height > 0) return *cached;
    const CGFloat width = itemWidthForGridWidth(collectionView.bounds().size.width);
    const CGFloat cover = width * ZUNGalleryCollectionViewCell::kCoverAspect;
    auto titleOf = [this](NSInteger i) -> std::optional<std::string> {
        if (i < 0 || static_cast<std::size_t>(i) >= albums_.size() || !albums_[i]) return std::nullopt;
        return albums_[i]->title;
    };
    // The row: this album and its neighbour (the next one on the left, the
    // previous one on the right), whichever of the two is asked first.
    const NSInteger neighbour = index % 2 == 0 ? index + 1 : index - 1;
    CGFloat text = calculateItemTextHeightForText(titleOf(index), width);
    if (neighbour >= 0 && static_cast<std::size_t>(neighbour) < albums_.size())
        text = std::max(text, calculateItemTextHeightForText(titleOf(neighbour), width));
    const CGSize size = CGSizeMake(width, cover + text);
    cellHeights_[index] = size;
    return size;
}

void ZUNGalleryViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= albums_.size()) return;
    const auto& album = albums_[indexPath.item()];
    if (!album) return;
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(album->entry);
    if (!screen) return;
    if (auto browser = std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(screen)) {
        browser->setDefaultDesc(album->desc && !album->desc->empty() ? album->desc : album->title);
    }
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNGalleryViewController::loadingViewDidTap(ZUNLoadingView&) {
    queryData();
}
