#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UICollectionView.h"

class NSNotification;
class UIScrollView;
class ZUNSAHeaderViewController;
class ZUNSpecialAreaCellInfo;
class ZUNTransitonAnimationImageView;
class ZUNSABannerModel;
class ZUNSAColumnModel;
class ZUNSANewsGroupModel;

// The single-game zone page: the current game's zone as one vertical scroller
// over the game's background picture, with the carousel header of the
// player's zone games on top and, below, the banners, column buttons and the
// articles ("每日推荐") of the current game and role.
//
// The page queries the zones at once (a failure shows the loading view's
// failure state; a tap retries). Articles load on
// "ZUNSAShouldReloadArticleNotification" (a game or role switch, a rebuilt
// zone list): the background follows, the scroller returns to the top, and
// GET "/zones/<code>[/roles/<role>]/articles/" runs; an answer for a game or
// role that is no longer current is dropped. A switch to another game hides
// the sections until its articles arrive; when they cannot be had, the
// loading view shows its failure state over the sections and a tap asks
// again. A successful refresh that leaves no zone lays the add-zones page
// over the page (once); when it removes itself the navigation stack pops to
// its root. With exactly one zone whose game is blocked, nobody logged in and
// no publisher game installed, a transparent overlay opens the login on any
// tap until someone logs in. Two one-time guides (switch game, game list)
// show over the page.
//
// appGoToZone is the go-to-zone request the rest of the app makes: it posts
// "ZUNGoToZoneNotification" with the code, selects the root tab bar's first
// tab, and pops every navigation controller of the tab bar to its root (after
// dismissing what the tab bar presents). Main thread only.
class ZUNSpecialAreaViewController : public ZUNUIViewController,
                                     public UICollectionViewDataSource,
                                     public ZUNSeperatorLinedCollectionViewDelegateFlowLayout,
                                     public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kGameListGuideKey = "kSAGameListGuideDidShow";
    static constexpr const char* kExchangeGuideKey = "SpecialAreaExchangeGameGuideAnimation";
    static constexpr double kHeaderHeight = 768;
    static constexpr double kHeaderPanelHeight = 974;

    ZUNSpecialAreaViewController();
    ~ZUNSpecialAreaViewController() override;
    static std::shared_ptr<ZUNSpecialAreaViewController> init();
    // Registers "ZUNSpecialAreaViewController" with the screen registry.
    static void registerScreen();

    static void appGoToZone(const std::string& gameCode);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<UIScrollView>& topScrollView() const { return topScrollView_; }
    const std::shared_ptr<UIView>& gameHeaderViewContainer() const { return gameHeaderViewContainer_; }
    double gameHeaderViewContainerHeight() const { return gameHeaderViewContainerHeight_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    double collectionViewHeight() const { return collectionViewHeight_; }
    const std::shared_ptr<UIView>& grayBackgroundView() const { return grayBackgroundView_; }
    const std::shared_ptr<ZUNTransitonAnimationImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIView>& bottomBackgroundView() const { return bottomBackgroundView_; }
    const std::shared_ptr<ZUNSAHeaderViewController>& headerViewController() const { return headerViewController_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNSpecialAreaCellInfo>& cellInfo() const { return cellInfo_; }
    const std::shared_ptr<UIView>& guildView() const { return guildView_; }
    const std::optional<std::string>& lastGameCode() const { return lastGameCode_; }
    const std::shared_ptr<UIView>& forceLoginView() const { return forceLoginView_; }
    // The article request failed for the game shown: the loading view's
    // failure state is up and a tap asks again.
    bool articlesFailed() const { return articlesFailed_; }

    void queryZones();
    void queryArticles();
    void updateCellInfoWithBanner(const std::shared_ptr<ZUNSABannerModel>& banner,
                                  const std::shared_ptr<ZUNSAColumnModel>& column,
                                  const std::shared_ptr<ZUNSANewsGroupModel>& news);
    void showGuideViewIfNeeded();
    void openGameList();

    void reloadArticleNotification(const NSNotification& notification);
    void changeHeaderHeightNotification(const NSNotification& notification);
    void zonesRefreshNotification(const NSNotification& notification);

    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

    NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               NSInteger section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView,
                                                          UICollectionViewLayout& layout, NSInteger section) override;
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView& collectionView,
                                                          UICollectionViewLayout& layout, NSInteger section) override;
    bool shouldShowSeperatorAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                        NSIndexPath indexPath) override;
    bool respondsToInsetForSeperator() const override { return true; }
    UIEdgeInsets insetForSeperatorAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                              NSIndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didUnhighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void setupBackgroundImageView();
    void setupHeader();
    void setupCollectionView();
    void loadFirstBackground();
    void updateBackground();
    void scrollToTop();
    void updateCollectionViewHeight();
    void checkForceLogin();
    void addForceLoginView();
    bool shouldForceLogin() const;
    bool showExchangeGuide();
    bool showGameListGuide();
    void layoutScroller();

    std::shared_ptr<UIScrollView> topScrollView_;
    std::shared_ptr<UIView> gameHeaderViewContainer_;
    double gameHeaderViewContainerHeight_ = 0;
    std::shared_ptr<UICollectionView> collectionView_;
    double collectionViewHeight_ = 0;
    std::shared_ptr<UIView> grayBackgroundView_;
    std::shared_ptr<ZUNTransitonAnimationImageView> backgroundImageView_;
    std::shared_ptr<UIView> bottomBackgroundView_;
    std::shared_ptr<ZUNSAHeaderViewController> headerViewController_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNSpecialAreaCellInfo> cellInfo_;
    std::shared_ptr<UIView> guildView_;
    std::optional<std::string> lastGameCode_;
    std::shared_ptr<UIView> forceLoginView_;
    bool forceLoginChecked_ = false;
    bool articlesFailed_ = false;
    bool observing_ = false;
    std::shared_ptr<UIViewController> emptyGameChild_;
};
