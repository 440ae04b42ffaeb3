#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UICollectionView.h"

class NSNotification;
class UIColor;
class UIViewController;
class UIViewControllerPreviewing;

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
    // the block name with its name, views, accent colour and footer title;
    // none for a name outside the table and for a kind not built yet.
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
    // The element of allData at the item, or null.
    Json itemData(NSInteger item) const;
    Json rawData_;

private:
    void startObservingViewCounts();
    void scrollHeaderToTop(NSInteger section);
    void seeMoreTouched();
};
