#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/SwipeView/SwipeView.h"

class NSAttributedString;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;
class ZUNArticleCellManager;
class ZUNBaseGameModel;
class ZUNDirectionButton;
class ZUNExpandableLabel;
class ZUNGameInfo;
class ZUNIconImageView;
class ZUNLikeButton;
class ZUNMediaEntryControl;
class ZUNPageControl;
class ZUNPagingSwipeView;
class ZUNPlayerWrap;

// The page of one of the publisher's games: a header (background, icon,
// name, genre and size, like button and player count), the activity
// entrances, the video and screenshots, the introduction with version and
// update date, the essence articles and, outside the scroll view, a bottom
// bar with the download or open-game button and the open-zone button; a
// share button in the page's own bar once the data has share data.
//
// Opening: by id (initWithGameId, the web pages' game links), by an entry's
// "game_code" (initWithEntryParams: the router's "game" row, search results)
// or by a game model (init, setGameModel, push: only its identifier is
// used). Whatever the caller gives, the page loads the game from GET
// "/shortcut/games/<id>"; a logged-in user's like state comes from GET
// "/likes/<id>", and whichever of the two answers comes first, the like
// button ends showing the server's state. Setting the id before the view
// loads asks only the like state; the view's loading starts both. The
// loading view covers the page while the game loads and turns into the
// failure placeholder when it fails (a tap loads again); a successful load
// is final.
//
// The video: the game has a video when its "video.play_url" is non-empty
// text. That one test decides both the media items (the cover first, then the
// screenshots) and what a tap on the first item does; a cover without a play
// address adds no item, and a play address without a cover still plays from
// an item that shows the placeholder.
//
// Screenshots: portrait games in a strip that snaps to whole screenshots,
// others one per page in a swipe view that pages by itself. Without a usable
// width-to-height ratio (a missing or zero measure) the placeholder covers the
// area and a landscape game's area is W × 0.75 high, as any other game's.
//
// Starting the game opens only the URL ZUNBaseGameModel::launchURLForScheme
// makes of its scheme (a custom scheme the system can open); fetching it
// shows the store sheet the launch installs (ZUNWebPageServices) for its store
// identifier, or says the sheet is not available. Opening the zone posts
// "ZUNGoToZoneNotification" with the game's code, selects the root tab bar's
// first (zone) tab and dismisses what the root presents; the page stays in
// its stack.
//
// Main thread only. Request callbacks, the album browser's callbacks and the
// login callbacks hold the page weakly.
class ZUNGameViewController : public ZUNUIViewController,
                              public ZUNLoadingViewDelegate,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout,
                              public SwipeViewDataSource,
                              public SwipeViewDelegate,
                              public ZUNImageZoomTransitionSource {
public:
    static constexpr const char* kDefaultTitle = "游戏详情";
    static constexpr const char* kLikeType = "game";
    static constexpr const char* kScreenshotCellIdentifier = "cell";
    static constexpr long kActivityCollectionViewTag = 1;
    static constexpr long kScreenshotCollectionViewTag = 0;
    static constexpr long kMediaEntryControlTag = 999;
    static constexpr double kSwipeViewPagingInterval = 3;
    static constexpr const char* kNavigationBarColor = "#272C2F";

    ZUNGameViewController();
    ~ZUNGameViewController() override;

    static std::shared_ptr<ZUNGameViewController> initWithGameId(const std::optional<std::string>& gameId);
    // The parameter "game_code" (a text) as the id.
    static std::shared_ptr<ZUNGameViewController> initWithEntryParams(const Json& params);
    // Registers "ZUNGameViewController" for the shell: arguments {"game_code"}
    // (entries, search results) or {"gameId"} (web pages' game links).
    static void registerScreen();

    const std::string& gameId() const { return gameId_; }
    // Stores the id and starts a load.
    void setGameId(const std::optional<std::string>& gameId);
    const std::shared_ptr<ZUNBaseGameModel>& gameModel() const { return gameModel_; }
    void setGameModel(std::shared_ptr<ZUNBaseGameModel> model) { gameModel_ = std::move(model); }
    const std::shared_ptr<ZUNGameInfo>& gameInfo() const { return gameInfo_; }
    void setGameInfo(std::shared_ptr<ZUNGameInfo> info);
    bool tempLikeStatus() const { return tempLikeStatus_; }
    bool isFullscreen() const { return isFullscreen_; }

    void fetchGame();
    void setupUI();

    // View life.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override;
    std::uint8_t preferredNavigationBarStyle() const override;
    void applyCustomNavigationBarStyle() override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // Layout and sections.
    void createComponents();
    void createConstraints();
    void applyStyle();
    void updateEntranceCollectionViewLayout();
    void updateEssenceTableLayout();
    void updateSizeLabelConstraints();
    void updateButton();
    void updateButtonLayout();
    static NSAttributeDictionary infoTextAttributes();
    // The introduction as shown: the description, and after a blank line the
    // version and update date of a game that can be downloaded.
    std::string introductionText() const;

    // Screenshots and video.
    // Whether the game has a video (its play address is non-empty text).
    bool hasVideo() const;
    bool hasScreenshots();
    bool readyToShowAlbum() const;
    CGFloat swipeViewHeight();
    CGSize collectionViewCellSize();
    void updateAlbumCollectionViewLayout();
    void updateAlbumSwipeViewLayout();
    void reloadSwipeView();
    void setCurrentSwipeViewPage(long page);
    void addEntryControlInCell(const std::shared_ptr<UIView>& cell, const std::shared_ptr<UIView>& contentView,
                               long index);
    void touchMediaEntryControl(const std::shared_ptr<ZUNMediaEntryControl>& control);
    void openVideoWithControl(const std::shared_ptr<ZUNMediaEntryControl>& control);
    void openAlbum(long albumIndex);
    long screenshotIndexForOffset(CGFloat x);
    CGFloat targetOffsetForIndex(long index);

    // Actions.
    void likeButtonAction(const std::shared_ptr<ZUNLikeButton>& button);
    void touchShareBarButtonItem();
    void touchDownloadGameButton();
    void openGame();
    void downloadGame();
    void touchOpenZoneButton();
    void openZone();

    // Data.
    const std::vector<std::string>& screenShotsArray() const { return screenShotsArray_; }
    float screenShotWidthHeightRatio() const { return screenShotWidthHeightRatio_; }
    const std::map<long, std::shared_ptr<UIImage>>& savedImageDic() const { return savedImageDic_; }
    long presentedImageIndex() const { return presentedImageIndex_; }
    CGPoint screenshotsScrollTargetOffset() const { return screenshotsScrollTargetOffset_; }
    const std::shared_ptr<ZUNPlayerWrap>& playerWrap() const { return playerWrap_; }
    const std::shared_ptr<ZUNArticleCellManager>& cellManager() const { return cellManager_; }
    CGFloat essenceFullHeight() const { return essenceFullHeight_; }

    // Views.
    const std::shared_ptr<UIScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& topView() const { return topView_; }
    const std::shared_ptr<UIImageView>& topBackgroundImageView() const { return topBackgroundImageView_; }
    const std::shared_ptr<UIView>& topBackgroundMaskView() const { return topBackgroundMaskView_; }
    const std::shared_ptr<ZUNIconImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& topBottomView() const { return topBottomView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIView>& topFirstLineView() const { return topFirstLineView_; }
    const std::shared_ptr<UILabel>& genreLabel() const { return genreLabel_; }
    const std::shared_ptr<UILabel>& sizeLabel() const { return sizeLabel_; }
    const std::shared_ptr<UIView>& seperator1_1() const { return seperator1_1_; }
    const std::shared_ptr<UIView>& topSecondLineView() const { return topSecondLineView_; }
    const std::shared_ptr<ZUNLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<UILabel>& simpleDescLabel() const { return simpleDescLabel_; }
    const std::shared_ptr<UIView>& seperator2_1() const { return seperator2_1_; }
    const std::shared_ptr<UIView>& activityView() const { return activityView_; }
    const std::shared_ptr<UICollectionView>& activityCollectionView() const { return activityCollectionView_; }
    const std::shared_ptr<UIView>& screenShotsContainerView() const { return screenShotsContainerView_; }
    const std::shared_ptr<UICollectionView>& screenShotsCollectionView() const { return screenShotsCollectionView_; }
    const std::shared_ptr<ZUNPagingSwipeView>& screenShotsSwipeView() const { return screenShotsSwipeView_; }
    const std::shared_ptr<ZUNPageControl>& screenShotPageControl() const { return screenShotPageControl_; }
    const std::shared_ptr<UIImageView>& imageFetchFailIndicatorImageView() const {
        return imageFetchFailIndicatorImageView_;
    }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ZUNExpandableLabel>& introLabelView() const { return introLabelView_; }
    const std::shared_ptr<UIView>& essenceView() const { return essenceView_; }
    const std::shared_ptr<UITableView>& essenceTableView() const { return essenceTableView_; }
    const std::shared_ptr<UIView>& bottomButtonView() const { return bottomButtonView_; }
    const std::shared_ptr<ZUNDirectionButton>& downLoadButton() const { return downLoadButton_; }
    const std::shared_ptr<ZUNDirectionButton>& openZoneButton() const { return openZoneButton_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UIButton>& shareButton() const { return shareButton_; }

    // Essence table (all through the cell manager).
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0.1; }
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, NSInteger) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // Activity strip (tag 1) and portrait screenshot strip (tag 0).
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Swipe view of the other games' screenshots.
    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

    // The album browser's zoom (item of album index i: i + 1 with a video).
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;

private:
    void handleGameAnswer(const Json& answer);
    void handleLikeAnswer(bool liked);
    void showLikeState();
    bool isPortraitGame() const;
    long videoItemCount() const { return hasVideo() ? 1 : 0; }
    std::shared_ptr<ZUNMediaEntryControl> entryControlOfItem(long item) const;
    std::shared_ptr<ZUNMediaEntryControl> currentSwipeEntryControl() const;
    CGRect windowFrameOfCollectionItem(long item) const;
    CGRect windowFrameOfSwipeView() const;
    void moveStripToBrowserIndex(long browserIndex);

    std::string gameId_;
    std::shared_ptr<ZUNBaseGameModel> gameModel_;
    std::shared_ptr<ZUNGameInfo> gameInfo_;
    bool tempLikeStatus_ = false;
    std::shared_ptr<ZUNArticleCellManager> cellManager_;
    std::set<NSIndexPath> essenceIndexPathSet_;
    CGFloat essenceFullHeight_ = 0;
    std::vector<std::string> screenShotsArray_;
    float screenShotWidthHeightRatio_ = 0;
    std::map<long, std::shared_ptr<UIImage>> savedImageDic_;
    long presentedImageIndex_ = 0;
    CGPoint screenshotsScrollTargetOffset_{0, 0};
    std::shared_ptr<ZUNPlayerWrap> playerWrap_;
    bool isFullscreen_ = false;

    std::shared_ptr<UIScrollView> contentView_;
    std::shared_ptr<UIView> topView_;
    std::shared_ptr<UIImageView> topBackgroundImageView_;
    std::shared_ptr<UIView> topBackgroundMaskView_;
    std::shared_ptr<ZUNIconImageView> headerImageView_;
    std::shared_ptr<UIView> topBottomView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIView> topFirstLineView_;
    std::shared_ptr<UILabel> genreLabel_;
    std::shared_ptr<UILabel> sizeLabel_;
    std::shared_ptr<UIView> seperator1_1_;
    std::shared_ptr<UIView> topSecondLineView_;
    std::shared_ptr<ZUNLikeButton> likeButton_;
    std::shared_ptr<UILabel> simpleDescLabel_;
    std::shared_ptr<UIView> seperator2_1_;
    std::shared_ptr<UIView> activityView_;
    std::shared_ptr<UICollectionView> activityCollectionView_;
    std::shared_ptr<UICollectionViewFlowLayout> activityLayout_;
    std::shared_ptr<UIView> screenShotsContainerView_;
    std::shared_ptr<UICollectionView> screenShotsCollectionView_;
    std::shared_ptr<UICollectionViewFlowLayout> screenShotsLayout_;
    std::shared_ptr<ZUNPagingSwipeView> screenShotsSwipeView_;
    std::shared_ptr<ZUNPageControl> screenShotPageControl_;
    std::shared_ptr<UIImageView> imageFetchFailIndicatorImageView_;
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<ZUNExpandableLabel> introLabelView_;
    std::shared_ptr<UIView> essenceView_;
    std::shared_ptr<UITableView> essenceTableView_;
    std::shared_ptr<UIView> bottomButtonView_;
    std::shared_ptr<ZUNDirectionButton> downLoadButton_;
    std::shared_ptr<ZUNDirectionButton> openZoneButton_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIButton> shareButton_;
};
