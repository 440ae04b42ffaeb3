#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipView.h"
#include "Sections/Friends/FindFriends/Manager/ZUNFriendEncounterManager.h"

class UIImageView;
class ZUNDirectionButton;
class ZUNFriendCorrelationModel;
class ZUNFriendCorrelationViewController;

// The find-friends page ("求交往"): the day's suggested users, one card at a
// time in a card deck. The user passes on a card by swiping it off either
// side and likes it with the heart button "想认识" under the deck, which then
// turns into "发私信" (the chat with that user). A like of a user who liked
// the current user first brings the match screen up. The cards come from one
// GET "/encounters/" per page (with "user_id", "game_code" and "from" when
// given); while they are on their way the deck deals loading cards without
// end, and cards that arrive after the user flicked some loading cards away
// start at the card now on top. Past the last card a placeholder offers to
// deal the same cards again.
//
// First visit: the deck comes in from its third card and the first two fly
// in (the demonstration, once per installation, "ZUNFindFriendGuidanceKey").
// After five passes the profile check runs on every pass; after five passes
// in a row of unliked cards the hint at the settings shows once
// ("ZUNFindFriendSettingGuidanceKey").
//
// The cards, their places in the deck, the likes, the dislikes and the
// counts of passes are its ZUNFriendEncounterManager's (loading states: 0
// idle, 1 loading, 2 failed, 3 finished; each page asks the server once
// successfully); the page deals what the manager holds, animates, and tells
// the user when the network is down. Main thread only.
class ZUNFindFriendViewController : public ZUNUIViewController,
                                    public ZUNCardSkipViewDelegate,
                                    public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kGuidanceKey = "ZUNFindFriendGuidanceKey";
    static constexpr const char* kSettingGuidanceKey = "ZUNFindFriendSettingGuidanceKey";
    static constexpr const char* kLoadingReuseIdentifier = "__loading";

    explicit ZUNFindFriendViewController(PassKey<ZUNFindFriendViewController>);
    ~ZUNFindFriendViewController() override;
    static std::shared_ptr<ZUNFindFriendViewController> initWithGameCode(const std::optional<std::string>& gameCode,
                                                                         const std::optional<std::string>& from);
    static std::shared_ptr<ZUNFindFriendViewController> initWithFirstUserId(
        const std::optional<std::string>& firstUserId, const std::optional<std::string>& from);
    static std::shared_ptr<ZUNFindFriendViewController> initWithGameCode(const std::optional<std::string>& gameCode,
                                                                         const std::optional<std::string>& firstUserId,
                                                                         const std::optional<std::string>& from);
    // Shows these cards instead of loading; the deck then goes on counting
    // without end after them.
    static std::shared_ptr<ZUNFindFriendViewController> initWithFriendCorrelationModels(
        std::vector<std::shared_ptr<ZUNFriendCorrelationModel>> models);

    // The screen registry's "ZUNFindFriendViewController": arguments
    // {"game_code", "user_id", "from"}, each a text or null.
    static void registerScreen();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The deck's data source and listener.
    NSInteger numberOfVisibleCards(ZUNCardSkipView& deck) override;
    NSInteger numberOfTotalCards(ZUNCardSkipView& deck) override;
    std::shared_ptr<UIView> contentViewForCardAtIndex(ZUNCardSkipView& deck, NSInteger index) override;
    void cardSkipped(ZUNCardSkipView& deck, NSInteger index) override;
    void canBeSkippedHandler(ZUNCardSkipView& deck, NSInteger index, std::function<void(bool)> handler) override;
    bool respondsToCanBeSkipped() const override { return true; }
    // The end-of-cards placeholder's button deals the cards again.
    void loadingViewClickButton(ZUNLoadingView& view, UIButton& button) override;

    void wantToMeetButtonTouched();
    void chatButtonTouched();
    void showUserInfoTableViewController();
    void loadData();
    void reloadData();
    // Puts the completion screen up when the profile lacks what friend
    // finding needs; answers whether it did.
    bool showIncompleteInformationIfNeeded();

    const std::shared_ptr<ZUNFriendEncounterManager>& manager() const { return manager_; }
    NSInteger loadingState() const { return manager_->loadingState(); }
    void setLoadingState(NSInteger state);
    const std::optional<std::string>& firstUserId() const { return manager_->firstUserId(); }
    const std::optional<std::string>& gameCode() const { return manager_->gameCode(); }
    const std::optional<std::string>& from() const { return manager_->from(); }
    const std::map<NSInteger, std::shared_ptr<ZUNFriendCorrelationModel>>& data() const { return manager_->data(); }
    const std::vector<std::shared_ptr<ZUNFriendCorrelationModel>>& models() const { return manager_->models(); }
    NSInteger maximumDataCursor() const { return manager_->maximumDataCursor(); }
    NSInteger viewedCount() const { return manager_->viewedCount(); }
    NSInteger continousDislikeCount() const { return manager_->continousDislikeCount(); }
    bool duringGuidance() const { return duringGuidance_; }
    const std::shared_ptr<ZUNCardSkipView>& deckView() const { return deckView_; }
    const std::shared_ptr<ZUNDirectionButton>& wantToMeetButton() const { return wantToMeetButton_; }
    const std::shared_ptr<ZUNDirectionButton>& chatButton() const { return chatButton_; }
    const std::shared_ptr<UIView>& buttonContainerView() const { return buttonContainerView_; }
    const std::shared_ptr<UIImageView>& redHeartImageView() const { return redHeartImageView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingEndView() const { return loadingEndView_; }

private:
    static std::shared_ptr<ZUNFindFriendViewController> makeWithManager(
        std::shared_ptr<ZUNFriendEncounterManager> manager);
    void prepareForReuse();
    void prepareForInitialize();
    void initializerFinished();
    void completeGuidanceData();
    void completeDeckAppeared();
    void dataReceived(const std::vector<std::shared_ptr<ZUNFriendCorrelationModel>>& models);
    void loadFinished(bool succeeded);
    bool guidanceNeeded() const;
    std::shared_ptr<ZUNFriendCorrelationViewController> cardControllerForView(
        const std::shared_ptr<UIView>& view) const;
    void automaticallyMatchCurrentIfNeeded();
    void presentMatchWithUser(const std::shared_ptr<ZUNFriendCorrelationModel>& card, bool countingDown);
    void updateButtonVisibilityWithCompletion(std::function<void()> completion);
    void animateButtonVisibility(bool visible, std::function<void()> completion);
    void updateWantToMeetButtonCenterWithVisibility(bool visible);
    void flowRedHeartWithCompletion(std::function<void()> completion);
    void updateLoadingView();
    void showSettingGuidanceIfNeeded();
    void configureButton(const std::shared_ptr<ZUNDirectionButton>& button);

    std::vector<std::shared_ptr<ZUNFriendCorrelationModel>> initialModels_;
    std::shared_ptr<ZUNFriendEncounterManager> manager_;
    std::shared_ptr<ZUNCardSkipView> deckView_;
    std::shared_ptr<ZUNDirectionButton> wantToMeetButton_;
    std::shared_ptr<ZUNDirectionButton> chatButton_;
    std::shared_ptr<UIView> buttonContainerView_;
    std::shared_ptr<UIImageView> redHeartImageView_;
    std::shared_ptr<ZUNLoadingView> loadingEndView_;
    bool currentInitializing_ = false;
    bool duringGuidance_ = false;
    bool waitingForReuse_ = true;
    // The two start-up events and the generation of their pending pair.
    bool guidanceDataDone_ = false;
    bool deckAppearedDone_ = false;
    std::uint64_t initializerGeneration_ = 0;
    bool initializerPending_ = false;
};
