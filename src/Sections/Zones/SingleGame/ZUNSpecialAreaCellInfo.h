#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"

class NSNotification;
class UICollectionReusableView;
class UICollectionView;
class UICollectionViewCell;
class UIControl;
class UIViewController;
class ZUNSABannerModel;
class ZUNSAColumnModel;
class ZUNSANewsGroupModel;

// The sections of the single-game zone page and every answer its collection
// needs. The sections, in this order and each only when it has items: the
// banner strip (ZUNSABannerModel, one "ZUNSABannerCell" W × 220 n high), the
// column buttons (ZUNSAColumnModel, one "ZUNSAColumnCell" W × 240 n) and the
// articles (ZUNSANewsGroupModel, one article cell each, dark, under the
// header "每日推荐"). n: W × n / 720 for the screen width W.
//
// A new list replaces the shown one at once (reload: a full reload), or as
// one animated batch of the differences (a refresh of the same game), which
// also indexes the articles for search and is applied again by a full reload
// at the next reloadIfNeeded. A view-count increase of a shown article
// updates its count and reloads its cell. A tap on a banner or a column
// button is logged with the current game's code and opens the item's entry
// from the delegate page; a tap on an article opens it and marks it read.
//
// Main thread only. The collection view and the delegate are held weakly.
class ZUNSpecialAreaCellInfo : public NSObject {
public:
    static constexpr const char* kNewsSectionTitle = "每日推荐";

    // One structural change of the list, as applied to the collection.
    struct BatchUpdate {
        std::vector<NSInteger> deleteSections;
        std::vector<NSIndexPath> deleteItems;
        std::vector<NSInteger> reloadSections;
        std::vector<NSInteger> insertSections;
        std::vector<NSIndexPath> insertItems;
    };

    // Registers the article cells on the collection and observes view counts.
    static std::shared_ptr<ZUNSpecialAreaCellInfo> initWithCollectionView(
        const std::shared_ptr<UICollectionView>& collectionView);
    explicit ZUNSpecialAreaCellInfo(PassKey<ZUNSpecialAreaCellInfo>);
    ~ZUNSpecialAreaCellInfo() override;

    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<UIViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIViewController>& delegate) { delegate_ = delegate; }
    const std::vector<std::shared_ptr<NSObject>>& info() const { return info_; }
    const std::optional<std::vector<std::shared_ptr<NSObject>>>& realInfo() const { return realInfo_; }

    void updateCellInfoWithBanner(const std::shared_ptr<ZUNSABannerModel>& banner,
                                  const std::shared_ptr<ZUNSAColumnModel>& column,
                                  const std::shared_ptr<ZUNSANewsGroupModel>& news, bool reload);
    void reloadIfNeeded();
    CGFloat heightForCollectionView() const;

    // The differences between two section lists.
    static BatchUpdate batchUpdateForCollectionView(const std::vector<std::shared_ptr<NSObject>>& from,
                                                    const std::vector<std::shared_ptr<NSObject>>& to);
    // The block that performs them on the collection (each kind only when
    // not empty: delete sections, delete items, reload sections, insert
    // sections, insert items).
    static std::function<void()> batchUpdateBlockForCollectionView(
        const std::shared_ptr<UICollectionView>& collectionView, const std::vector<std::shared_ptr<NSObject>>& from,
        const std::vector<std::shared_ptr<NSObject>>& to);

    NSInteger numberOfSections() const;
    NSInteger numberOfItemsInSection(NSInteger section) const;
    // The news model at the item in the article section (null past its end),
    // else the section model itself.
    std::shared_ptr<NSObject> itemForIndexPath(NSIndexPath indexPath) const;
    CGSize sizeForItemAtIndexPath(NSIndexPath indexPath) const;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath indexPath);
    CGFloat minimumLineSpacingForSectionAtIndex(NSInteger section) const;
    std::string titleForHeaderInSection(NSInteger section) const;
    CGSize referenceSizeForHeaderInSection(NSInteger section) const;
    CGSize referenceSizeForFooterInSection(NSInteger section) const;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(const std::string& kind,
                                                                                NSIndexPath indexPath);
    void didSelectItemAtIndexPath(NSIndexPath indexPath);
    bool shouldHighlightItemAtIndexPath(NSIndexPath) const { return true; }
    void didUnhighlightItemAtIndexPath(NSIndexPath) {}
    void updateInfoWithIndex(NSInteger) {}
    bool shouldShowSeperatorForIndexPath(NSIndexPath indexPath) const;
    UIEdgeInsets seperatorInsetsForIndexPath(NSIndexPath indexPath) const;
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    void pauseBannerCellTimer();
    void recoveryBannerCellTimer();
    void viewWillAppearAction(bool animated);

    void articleViewCountChanged(const NSNotification& notification);

private:
    void itemAction(NSInteger section, const std::shared_ptr<UIControl>& control, long index);
    void setBannerAutoscrollPaused(bool paused);

    std::weak_ptr<UICollectionView> collectionView_;
    std::weak_ptr<UIViewController> delegate_;
    std::vector<std::shared_ptr<NSObject>> info_;
    std::optional<std::vector<std::shared_ptr<NSObject>>> realInfo_;
};
