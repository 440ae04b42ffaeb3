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
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Games/GamePage/ZUNGameBottomBar.h"
#include "Sections/Games/GamePage/ZUNGameHeaderView.h"
#include "Sections/Games/GamePage/ZUNGameScreenshotStrip.h"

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
class ZUNGameManager;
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
// used). Whatever the caller gives, the page's ZUNGameManager loads the game
// from GET "/shortcut/games/<id>" and a logged-in user's like state from GET
// "/likes/<id>"; whichever of the two answers comes first, the like button
// ends showing the server's state. Setting the id before the view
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
// Screenshots (ZUNGameScreenshotStrip): portrait games in a strip that snaps
// to whole screenshots, others one per page in a swipe view that pages by
// itself.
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
                              public ZUNImageZoomTransitionSource {
public:
    static constexpr const char* kDefaultTitle = "游戏详情";
    static constexpr const char* kLikeType = ZUNGameHeaderView::kLikeType;
    static constexpr const char* kScreenshotCellIdentifier = ZUNGameScreenshotStrip::kCellIdentifier;
    static constexpr long kActivityCollectionViewTag = 1;
    static constexpr long kScreenshotCollectionViewTag = ZUNGameScreenshotStrip::kCollectionViewTag;
    static constexpr long kMediaEntryControlTag = ZUNGameScreenshotStrip::kMediaEntryControlTag;
    static constexpr double kSwipeViewPagingInterval = ZUNGameScreenshotStrip::kPagingInterval;
    static constexpr const char* kNavigationBarColor = "#272C2F";

    explicit ZUNGameViewController(PassKey<ZUNGameViewController>);
    ~ZUNGameViewController() override;

    static std::shared_ptr<ZUNGameViewController> initWithGameId(const std::optional<std::string>& gameId);
    // The parameter "game_code" (a text) as the id.
    static std::shared_ptr<ZUNGameViewController> initWithEntryParams(const Json& params);
    // Registers "ZUNGameViewController" for the shell: arguments {"game_code"}
    // (entries, search results) or {"gameId"} (web pages' game links).
    static void registerScreen();

    const std::string& gameId() const;
    // Stores the id and starts a load.
    void setGameId(const std::optional<std::string>& gameId);
    const std::shared_ptr<ZUNBaseGameModel>& gameModel() const { return gameModel_; }
    void setGameModel(std::shared_ptr<ZUNBaseGameModel> model) { gameModel_ = std::move(model); }
    // The manager that loads the game and the like state; the page binds its
    // answers.
    const std::shared_ptr<ZUNGameManager>& gameManager() const { return manager_; }
    const std::shared_ptr<ZUNGameInfo>& gameInfo() const;
    // Gives the manager the info and shows it.
    void setGameInfo(std::shared_ptr<ZUNGameInfo> info);
    bool tempLikeStatus() const;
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

    // Screenshots and video (the media area is the screenshot strip's).
    // Whether the game has a video (its play address is non-empty text).
    bool hasVideo() const;
    bool hasScreenshots();
    bool readyToShowAlbum() const;
    CGFloat swipeViewHeight();
    // A tap on a media item: the first item of a game with a video plays it,
    // the others open the album at their screenshot.
    void touchMediaEntryControl(const std::shared_ptr<ZUNMediaEntryControl>& control);
    void openVideoWithControl(const std::shared_ptr<ZUNMediaEntryControl>& control);
    void openAlbum(long albumIndex);

    // Actions.
    void likeButtonAction(const std::shared_ptr<ZUNLikeButton>& button);
    void touchShareBarButtonItem();
    void touchDownloadGameButton();
    void openGame();
    void downloadGame();
    void touchOpenZoneButton();
    void openZone();

    // Data.
    // The manager's media items and screenshot ratio.
    const std::vector<std::string>& screenShotsArray() const;
    float screenShotWidthHeightRatio() const;
    const std::map<long, std::shared_ptr<UIImage>>& savedImageDic() const;
    long presentedImageIndex() const { return presentedImageIndex_; }
    const std::shared_ptr<ZUNPlayerWrap>& playerWrap() const { return playerWrap_; }
    const std::shared_ptr<ZUNArticleCellManager>& cellManager() const { return cellManager_; }
    CGFloat essenceFullHeight() const { return essenceFullHeight_; }

    // Views.
    const std::shared_ptr<UIScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& topView() const { return topView_; }
    // The header's views (ZUNGameHeaderView); null before the view loads.
    const std::shared_ptr<UIImageView>& topBackgroundImageView() const {
        return header_ ? header_->backgroundImageView() : noView<UIImageView>();
    }
    const std::shared_ptr<UIView>& topBackgroundMaskView() const {
        return header_ ? header_->backgroundMaskView() : noView<UIView>();
    }
    const std::shared_ptr<ZUNIconImageView>& headerImageView() const {
        return header_ ? header_->iconImageView() : noView<ZUNIconImageView>();
    }
    const std::shared_ptr<UIView>& topBottomView() const { return header_ ? header_->bottomView() : noView<UIView>(); }
    const std::shared_ptr<UILabel>& nameLabel() const { return header_ ? header_->nameLabel() : noView<UILabel>(); }
    const std::shared_ptr<UIView>& topFirstLineView() const {
        return header_ ? header_->firstLineView() : noView<UIView>();
    }
    const std::shared_ptr<UILabel>& genreLabel() const { return header_ ? header_->genreLabel() : noView<UILabel>(); }
    const std::shared_ptr<UILabel>& sizeLabel() const { return header_ ? header_->sizeLabel() : noView<UILabel>(); }
    const std::shared_ptr<UIView>& seperator1_1() const {
        return header_ ? header_->firstLineSeparator() : noView<UIView>();
    }
    const std::shared_ptr<UIView>& topSecondLineView() const {
        return header_ ? header_->secondLineView() : noView<UIView>();
    }
    const std::shared_ptr<ZUNLikeButton>& likeButton() const {
        return header_ ? header_->likeButton() : noView<ZUNLikeButton>();
    }
    const std::shared_ptr<UILabel>& simpleDescLabel() const {
        return header_ ? header_->playerCountLabel() : noView<UILabel>();
    }
    const std::shared_ptr<UIView>& seperator2_1() const {
        return header_ ? header_->secondLineSeparator() : noView<UIView>();
    }
    const std::shared_ptr<UIView>& activityView() const { return activityView_; }
    const std::shared_ptr<UICollectionView>& activityCollectionView() const { return activityCollectionView_; }
    const std::shared_ptr<UIView>& screenShotsContainerView() const { return screenShotsContainerView_; }
    // The media area; null before the view loads.
    const std::shared_ptr<ZUNGameScreenshotStrip>& screenshotStrip() const { return strip_; }
    const std::shared_ptr<UICollectionView>& screenShotsCollectionView() const {
        return strip_ ? strip_->collectionView() : noView<UICollectionView>();
    }
    const std::shared_ptr<ZUNPagingSwipeView>& screenShotsSwipeView() const {
        return strip_ ? strip_->swipeView() : noView<ZUNPagingSwipeView>();
    }
    const std::shared_ptr<ZUNPageControl>& screenShotPageControl() const {
        return strip_ ? strip_->pageControl() : noView<ZUNPageControl>();
    }
    const std::shared_ptr<UIImageView>& imageFetchFailIndicatorImageView() const {
        return strip_ ? strip_->placeholderView() : noView<UIImageView>();
    }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ZUNExpandableLabel>& introLabelView() const { return introLabelView_; }
    const std::shared_ptr<UIView>& essenceView() const { return essenceView_; }
    const std::shared_ptr<UITableView>& essenceTableView() const { return essenceTableView_; }
    const std::shared_ptr<UIView>& bottomButtonView() const { return bottomButtonView_; }
    // The bottom bar's buttons (ZUNGameBottomBar); null before the view loads.
    const std::shared_ptr<ZUNDirectionButton>& downLoadButton() const {
        return bottomBar_ ? bottomBar_->downloadButton() : noView<ZUNDirectionButton>();
    }
    const std::shared_ptr<ZUNDirectionButton>& openZoneButton() const {
        return bottomBar_ ? bottomBar_->openZoneButton() : noView<ZUNDirectionButton>();
    }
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

    // Activity strip (tag 1).
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    // The album browser's zoom (item of album index i: i + 1 with a video).
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;

private:
    template <class View>
    static const std::shared_ptr<View>& noView() {
        static const std::shared_ptr<View> none;
        return none;
    }
    void showGameInfo();
    void showLikeState();
    bool isPortraitGame() const;
    long videoItemCount() const { return hasVideo() ? 1 : 0; }

    std::shared_ptr<ZUNGameManager> manager_;
    std::shared_ptr<ZUNBaseGameModel> gameModel_;
    std::shared_ptr<ZUNArticleCellManager> cellManager_;
    std::set<NSIndexPath> essenceIndexPathSet_;
    CGFloat essenceFullHeight_ = 0;
    long presentedImageIndex_ = 0;
    std::shared_ptr<ZUNPlayerWrap> playerWrap_;
    bool isFullscreen_ = false;

    std::shared_ptr<UIScrollView> contentView_;
    std::shared_ptr<UIView> topView_;
    std::shared_ptr<ZUNGameHeaderView> header_;
    std::shared_ptr<UIView> activityView_;
    std::shared_ptr<UICollectionView> activityCollectionView_;
    std::shared_ptr<UICollectionViewFlowLayout> activityLayout_;
    std::shared_ptr<UIView> screenShotsContainerView_;
    std::shared_ptr<ZUNGameScreenshotStrip> strip_;
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<ZUNExpandableLabel> introLabelView_;
    std::shared_ptr<UIView> essenceView_;
    std::shared_ptr<UITableView> essenceTableView_;
    std::shared_ptr<UIView> bottomButtonView_;
    std::shared_ptr<ZUNGameBottomBar> bottomBar_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIButton> shareButton_;
};
