#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFindFriendLoadingState.h"

class ZUNFriendCorrelationModel;

// The data of the find-friends page: the day's cards, where they lie in the
// deck, and the likes and passes of them. One per page; the page deals the
// cards it reports into its deck and animates.
//
// Requests (as ZUNHTTPInterfaceManager sends them):
// - GET "/encounters/" with "user_id" (the first user), "game_code" and
//   "from", each only when given: the cards, from the answer's "cards" array
//   (an answer without one, or of the wrong shape, has no cards). The first
//   user is asked for once: a successful load clears it.
// - POST "/encounters/<user id>/like" and ".../dislike" with {"card_type"}
//   (left out when the card has no type), for cards whose user has an id;
//   their answers are not waited for.
//
// Loading: idle, loading, failed or finished (ZUNFindFriendLoadingState).
// loadData sends nothing while a load runs or after one finished; after a
// failure it asks again.
//
// The deck's data: the cards lie at deck indexes. setupNewData places a batch
// from the larger of the given index and the data cursor (the index after the
// last card placed) on, so cards that arrive after the user flicked loading
// cards away start at the card on top; a passed card leaves its index. Until
// the load finished the deck counts without end (loading cards fill the
// places without data).
//
// Passes count: every passed card is viewed, every passed unliked card a
// dislike in a row (a passed liked card ends the row). Reaching
// maximumViewedCountBeforeCheckInformationCompletion viewed cards asks for the
// profile check on that and every later pass; reaching
// maximumContinousDislikeCountBeforeShowSettingGuidance dislikes in a row asks
// for the settings hint. The page decides what to show.
//
// Main thread only (checked in debug builds). The blocks run on the main
// queue after the state they report is stored, except cardsArrived (see
// there); request callbacks hold the manager weakly, so a manager that is
// gone reports nothing.
class ZUNFriendEncounterManager : public NSObject {
public:
    using Card = std::shared_ptr<ZUNFriendCorrelationModel>;
    using Cards = std::vector<Card>;
    // What a pass asks the page to check.
    struct SkipPrompts {
        bool checkInformationCompletion = false;
        bool settingGuidance = false;
    };

    ZUNFriendEncounterManager();
    ZUNFriendEncounterManager(std::optional<std::string> gameCode, std::optional<std::string> firstUserId,
                              std::optional<std::string> from);
    ~ZUNFriendEncounterManager() override;

    // After each change of the loading state.
    std::function<void(NSInteger state)> loadingStateChanged;
    // A successful load's cards (the first user already cleared), while the
    // state still says loading: the receiver places them (setupNewData) into a
    // deck that still counts without end. The state turns finished right
    // after.
    std::function<void(const Cards& cards)> cardsArrived;
    // After a load ended, the state finished or failed. Each block may be null.
    std::function<void(bool succeeded)> loadFinished;

    const std::optional<std::string>& firstUserId() const { return firstUserId_; }
    const std::optional<std::string>& gameCode() const { return gameCode_; }
    const std::optional<std::string>& from() const { return from_; }

    NSInteger loadingState() const { return loadingState_; }
    // Reports a change through loadingStateChanged.
    void setLoadingState(NSInteger state);
    // GET "/encounters/"; false (nothing sent) while a load runs or after one
    // finished.
    bool loadData();
    // The cards of an answer's "cards"; none when it is missing or not an
    // array of cards.
    static Cards cardsOfAnswer(const Json& answer);

    // The placed cards by deck index.
    const std::map<NSInteger, Card>& data() const { return data_; }
    // The batch placed last (the cards dealt again).
    const Cards& models() const { return models_; }
    NSInteger maximumDataCursor() const { return maximumDataCursor_; }
    // Places the cards from max(beginIndex, cursor) on (a null card leaves its
    // place empty) and moves the cursor past them.
    void setupNewData(const Cards& models, NSInteger beginIndex);
    Card modelAtIndex(NSInteger index) const;
    void removeDataAtIndex(NSInteger index);
    // Removes every placed card and sets the cursor back; the last batch stays.
    void clearData();
    // Back to the start: idle, no cards, no batch, the counts at zero.
    void reset();
    // The deck's number of cards: the cursor once the load finished, else
    // without end.
    NSInteger numberOfTotalCards() const;

    // Likes the card at the index: sends the like and marks the card liked.
    // Returns the card, or null (nothing sent) without a card or when it is
    // liked already.
    Card likeCardAtIndex(NSInteger index);
    // Whether the card at the index may be passed without the network: there
    // is no card there, or it is liked (a pass then sends nothing).
    bool canBeSkippedWithoutNetwork(NSInteger index) const;
    // The card at the index was passed: counts it, sends the dislike of an
    // unliked card and removes the card; answers what to check.
    SkipPrompts cardSkippedAtIndex(NSInteger index);

    NSInteger viewedCount() const { return viewedCount_; }
    NSInteger continousDislikeCount() const { return continousDislikeCount_; }
    NSInteger maximumViewedCountBeforeCheckInformationCompletion = 5;
    NSInteger maximumContinousDislikeCountBeforeShowSettingGuidance = 5;

private:
    void handleCards(const Cards& cards);
    void handleFailure();

    std::optional<std::string> firstUserId_;
    std::optional<std::string> gameCode_;
    std::optional<std::string> from_;
    NSInteger loadingState_ = ZUNFindFriendLoadingStateIdle;
    std::map<NSInteger, Card> data_;
    Cards models_;
    NSInteger maximumDataCursor_ = 0;
    NSInteger viewedCount_ = 0;
    NSInteger continousDislikeCount_ = 0;
};
