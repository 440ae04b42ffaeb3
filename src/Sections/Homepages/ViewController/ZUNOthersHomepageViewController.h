#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIBarButtonItem;
class UIView;
class ZUNActionSheet;
class ZUNHomepageManager;
class ZUNOtherHomepageBottomViewController;
class ZUNOtherHomepageGame;
class ZUNOtherHomepageHeaderView;
class ZUNOtherHomepageTabViewController;

// Another user's homepage (or the viewer's own): the owner's header over
// three tabs (0 games, 1 photos, 2 posts) that each scroll their own copy of
// the header, a bottom bar (add friend, send flowers, private message) and a
// dot menu and share button in its own transparent navigation bar.
//
// Loading: its ZUNHomepageManager (shared with the bottom bar) loads the
// record, through the permanent URL cache, so a stored page may show at once
// and the network answer refresh it (the tab stays). A failure shows the
// failed placeholder; a tap reloads.
//
// The own homepage (logged in as the owner) has no dot menu and no bottom
// bar; nobody logged in counts as a visitor. A login change only moves the
// bar in or out of sight.
//
// Tab taps in any homepage header are heard by every homepage screen alive,
// which switches its tab and hands the header's scroll state over.
//
// Actions: the dot menu (delete friend for friends; report, after a login
// check), sharing the card to a friend, the owner's voice introduction, and
// the bar's buttons. A flower that the present store finally fails to send
// is taken off the shown total again.
//
// Main thread only; every callback holds the screen weakly.
class ZUNOthersHomepageViewController : public ZUNUIViewController,
                                        public ZUNLoadingViewDelegate,
                                        public ZUNImageZoomTransitionSource {
public:
    static std::shared_ptr<ZUNOthersHomepageViewController> initWithOtherUserID(const std::string& otherUserID,
                                                                                bool priorAlbum = false);
    // The screen registry's factory: {"user_id": text, "priorAlbum": bool};
    // none without a non-empty user id.
    static std::shared_ptr<UIViewController> initWithArguments(const Json& arguments);
    explicit ZUNOthersHomepageViewController(PassKey<ZUNOthersHomepageViewController>);
    ~ZUNOthersHomepageViewController() override;

    std::uint8_t preferredNavigationBarStyle() const override { return 2; }

    std::string otherUserID;
    bool priorAlbum = false;

    // The manager's record; null before the first answer.
    const std::shared_ptr<ZUNOtherHomepageGame>& otherHomepageGame() const;
    const std::shared_ptr<ZUNHomepageManager>& homepageManager() const { return manager_; }
    const std::shared_ptr<ZUNOtherHomepageTabViewController>& gameViewController() const { return gameViewController_; }
    const std::shared_ptr<ZUNOtherHomepageTabViewController>& photosViewController() const {
        return photosViewController_;
    }
    const std::shared_ptr<ZUNOtherHomepageTabViewController>& publishViewController() const {
        return publishViewController_;
    }
    const std::shared_ptr<ZUNOtherHomepageBottomViewController>& bottomViewController() const {
        return bottomViewController_;
    }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UIBarButtonItem>& dotBarItem() const { return dotBarItem_; }
    const std::shared_ptr<UIBarButtonItem>& shareBarButtonItem() const { return shareBarButtonItem_; }
    long voiceProgressState() const { return voiceProgressState_; }
    double voiceProgress() const { return voiceProgress_; }

    void loadData();
    // 0 games, 1 photos, 2 posts by the visible tab view; NSIntegerMax when none.
    long currentTab() const;
    void setCurrentTab(long tab);
    std::shared_ptr<ZUNOtherHomepageHeaderView> headerViewForTab(long tab) const;
    // The header of the visible tab (games, then posts, then photos); none.
    std::shared_ptr<ZUNOtherHomepageHeaderView> headerView() const;
    // Moves to another tab, handing the header's ratio on.
    void switchFormGameToPublish(long tab);
    // The bottom bar's visibility and the tabs' insets for the login now.
    void updateSubviews();
    // The owner is the logged-in user.
    bool isOwnHomepage() const;

    // ---- Actions ----
    void actionForDotBarItem();
    void deleteFriend();
    void share();
    void reportOwner();
    void voiceBubbleAction();
    void updateVoiceBubbleViewStateWithHeaderView(const std::shared_ptr<ZUNOtherHomepageHeaderView>& header);
    void setBubbleViewsType(long type);
    void setBubbleViewsTips(const std::string& tips);
    static std::string stringWithVoiceProgress(double seconds);
    void actionForSendingFlowers();
    void actionForAddingFriend();
    void actionForPrivateMessage();
    void showFlower();
    void showAvatar();

    // ---- Life cycle ----
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

    // ---- Avatar zoom source ----
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json&) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json&) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    std::optional<double> imageZoomTransitionSourceCornerRadius() override { return 356.0 / 9.0; }
    std::optional<double> imageZoomTransitionSourceCornerRadiusForContext(const Json&) override { return 356.0 / 9.0; }

private:
    void bindManager();
    void homepageLoaded(const std::shared_ptr<ZUNOtherHomepageGame>& record);
    void homepageFailed();
    void setupLoadingView();
    void setupBottomViewController();
    void setupSubViewWithData(const std::shared_ptr<ZUNOtherHomepageGame>& data);
    void setCurrentTabWithPriorAlbum(bool priorAlbum, const std::shared_ptr<ZUNOtherHomepageGame>& data);
    void setupBarButtonItems(const std::shared_ptr<ZUNOtherHomepageGame>& data);
    void applyTabInsets(bool withBar);
    void switchViewController(const NSNotification& notification);
    void flowerTakenBack(std::int64_t flowersTotal);
    void bringOwnedBarToFront();
    std::shared_ptr<ZUNOtherHomepageTabViewController> tabForIndex(long tab) const;
    void updateFlowerButton();

    std::shared_ptr<ZUNHomepageManager> manager_;
    std::shared_ptr<ZUNOtherHomepageTabViewController> gameViewController_;
    std::shared_ptr<ZUNOtherHomepageTabViewController> publishViewController_;
    std::shared_ptr<ZUNOtherHomepageTabViewController> photosViewController_;
    std::shared_ptr<ZUNOtherHomepageBottomViewController> bottomViewController_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIBarButtonItem> dotBarItem_;
    std::shared_ptr<UIBarButtonItem> shareBarButtonItem_;
    std::shared_ptr<ZUNActionSheet> actionSheet_;
    long voiceProgressState_ = 2;
    double voiceProgress_ = 0;
    bool playRecorded_ = false;
    std::shared_ptr<NSObject> tabObserver_;
};
