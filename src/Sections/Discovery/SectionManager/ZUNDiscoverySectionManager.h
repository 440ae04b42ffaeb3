#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Support/Model/JSONAdapter.h"

class NSNotification;
class UIColor;
class UIViewController;
class UIViewControllerPreviewing;
class ZUNViewCountUpdateSignal;

inline constexpr const char* ZUNDiscoverySectionManagerDummyCellIndentifier =
    "ZUNDiscoverySectionManagerDummyCellIndentifier";

// Answers the collection view's questions for one block of the discovery page
// (one section, baseSection): its items, cells, header and footer, sizes,
// separators and taps. The base shows the block's "banners" as its items
// (each opening its own "entry"), a header with the block's title in its
// accent colour (a tap scrolls the header to 20 points below the visible
// top), a "查看全部" footer that opens the block's "entry", hides separators
// next to pressed items and under the last item while the footer is pressed,
// and previews the footer's entry on a firm press. Header and footer show only
// while the block has items. Kinds derive from it and supply their cells.
//
// The page's cell manager calls, in order: the factory, setRawData, rawDataValid
// (a false answer drops the block), prepare, setBaseSection; blocks loaded
// later (encounter, flowers) get prepare, setBaseSection and setRawData.
// Managers are made through create (or the factory), which starts their
// observation of view-count raises. Main thread only; the collection view and
// the page are held weakly.
class ZUNDiscoverySectionManager : public NSObject,
                                   public UICollectionViewDataSource,
                                   public ZUNSeperatorLinedCollectionViewDelegateFlowLayout {
public:
    template <typename T = ZUNDiscoverySectionManager>
    static std::shared_ptr<T> create() {
        auto manager = std::make_shared<T>();
        manager->startObservingViewCounts();
        return manager;
    }
    ~ZUNDiscoverySectionManager() override;

    // +managerForSectionWithName:collectionView:viewController: the kind for
    // the block name ("gift", "video", "activity", "expert", "treasure",
    // "encounter", "present-flower") with its name, views, accent colour (the
    // discovery sheet's sectionForegroundColors under the name) and footer
    // title; none for any other name.
    static std::shared_ptr<ZUNDiscoverySectionManager> managerForSectionWithName(
        const std::string& name, const std::shared_ptr<UICollectionView>& collectionView,
        const std::shared_ptr<UIViewController>& viewController);

    std::shared_ptr<UIColor> foregroundColor;
    std::string seeMoreTitle;
    std::weak_ptr<UIViewController> viewController;
    std::weak_ptr<UICollectionView> collectionView;
    bool seeMoreViewHighlighted = false;
    NSInteger baseSection = 0;
    // Chosen by the kind; none: the "title" of rawData.
    std::optional<std::string> title;
    std::string name;

    const Json& rawData() const { return rawData_; }
    virtual void setRawData(const Json& rawData);
    virtual bool rawDataValid(const Json& rawData);
    // Registers the kind's cells; kinds call the base first.
    virtual void prepare();
    void setBaseSection(NSInteger section) { baseSection = section; }

    // "banners" of rawData when it is a valid array, else null.
    Json allData() const;
    virtual NSInteger numberOfItems() const;
    virtual bool shouldShowSeeMoreButton() const { return true; }
    virtual void didSelectSeeMoreWhenNoEntry() {}
    void reloadData();
    // In a window: on the next main-queue turn, all of them when any has a cell
    // on screen, else nothing; out of a window: reloads all data at once.
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    virtual void objectViewCountChangedNotification(const NSNotification&) {}
    std::shared_ptr<UIViewController> previewingViewControllerForMoreButtonForPreviewingContext(
        UIViewControllerPreviewing& context, CGPoint location);

    // UICollectionViewDataSource.
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    // None in the base: every kind supplies its cells.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    // Flow layout and separators.
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger) override;
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger) override {
        return 0;
    }
    bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout&,
                                        NSIndexPath indexPath) override;
    bool respondsToInsetForSeperator() const override { return true; }
    UIEdgeInsets insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;

protected:
    // A raise of a stored view count as the view-count store announces it.
    struct ViewCountNotice {
        std::string type;
        std::string identifier;
        std::int64_t count = 0;
    };
    // None unless the type and the identifier are texts; the count is the
    // number's integer value (0 when it is missing or not a number).
    static std::optional<ViewCountNotice> viewCountNoticeOf(const NSNotification& notification);
    // The notice's count as a model's unsigned count (below 0: 0).
    static std::uint64_t viewCountOfNotice(const ViewCountNotice& notice) {
        return notice.count < 0 ? 0 : static_cast<std::uint64_t>(notice.count);
    }
    // The value under the key of the block object when it is a valid array
    // (of the expected kind and not empty), else null.
    static Json validArrayOf(const Json& block, const char* key);
    // The kinds' lengths: the main screen's width, and the item sizes of the
    // banner lists (gift, activity): the banner at item 0, rows after it.
    static CGFloat screenWidth();
    static CGSize bannerListItemSize(NSInteger item);
    // Stores the models of the latest load once its view counts are in (the
    // signal completes on the main thread), then reloads the collection view;
    // a load overtaken by a newer one, or finishing after the manager is
    // gone, stores nothing.
    void whenViewCountsAreIn(const std::shared_ptr<ZUNViewCountUpdateSignal>& signal, std::function<void()> store);
    // The view-counted kinds' load: the kind's array (key) of rawData, when
    // valid, as models of the kind's class (none when an element does not
    // map), handed to the store's update; once the counts are in they become
    // the kind's models. An invalid array keeps the models as they were.
    template <typename Model, typename Update>
    void loadViewCountedModels(const char* key, std::vector<std::shared_ptr<Model>>& models, Update update) {
        const Json array = validArrayOf(rawData_, key);
        if (array.is_null()) return;
        auto loaded = JSONAdapter::modelsOfClass<Model>(array).value_or(std::vector<std::shared_ptr<Model>>());
        whenViewCountsAreIn(update(loaded), [&models, loaded] { models = loaded; });
    }
    // For every model that matches, in order: apply the new count and reload
    // its item (reloadItemsAtIndexPaths).
    template <typename Model, typename Matches, typename Apply>
    void reloadMatchingItems(const std::vector<std::shared_ptr<Model>>& models, Matches matches, Apply apply) {
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (!matches(*models[i])) continue;
            apply(*models[i]);
            reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), baseSection)});
        }
    }
    // Pushes the screen, animated, onto the page's navigation controller;
    // nothing without a screen, page or navigation controller.
    void pushViewController(const std::shared_ptr<UIViewController>& screen) const;
    // The element of allData at the item, or null.
    Json itemData(NSInteger item) const;
    Json rawData_;

private:
    void startObservingViewCounts();
    void scrollHeaderToTop(NSInteger section);
    void seeMoreTouched();
    std::uint64_t loadGeneration_ = 0;
};
