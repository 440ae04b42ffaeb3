#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/OnceBlock.h"

class NSNotification;
class ZUNOtherHomepageGame;

// The data of one user's homepage, for the homepage screen and its bottom bar
// (which share one manager):
// - the record: GET "/shortcut/user-homepages/<owner>" through the permanent
//   URL cache, on a fresh ZUNHTTPInterfaceManager whose loading hooks report
//   to loadingStarted / loadingEnded. A stored copy may answer first and the
//   network answer again: each answer that is a homepage replaces the record
//   and reports homepageLoaded. An answer that is no homepage counts as a
//   failure. A failure reports loadFailed only while no record is kept: a
//   page already shown stays as it is.
// - the relation between the logged-in viewer and the owner: GET
//   "/friends/relation/<owner>" (loadRelation), and a friendship asked for
//   (addFriend: the relation first, then POST "/friends/requests/<owner>"
//   through ZUNFriendRelations when the two are neither friends nor waiting).
// - the owner's voice introduction played: POST
//   "/user-info/<owner>/audio/play-records/" (recordVoicePlayed).
// - flowers: sent to the owner through the flower store; flowersSentFromHere
//   counts this page's sends since the record last arrived. A send that the
//   store finally gives up (its failure notice with the owner as receiver)
//   takes one flower off the record's total again, never below 0, once per
//   flower counted, and reports flowerTakenBack.
//
// Main thread only (checked in debug builds). Request callbacks hold the
// manager weakly, so a manager that is gone reports nothing; addFriend's
// documented exception below ends what its caller started.
class ZUNHomepageManager : public NSObject {
public:
    using HomepageLoaded = std::function<void(const std::shared_ptr<ZUNOtherHomepageGame>& homepage)>;
    // answered: false when the request failed; relation: the answer's
    // "relation" text (ZUNFriendRelations), none when it names none.
    using RelationAnswer = OnceBlock<void(bool answered, const std::optional<std::string>& relation)>;
    enum class FriendRequestOutcome {
        Failed,             // the relation or the request failed
        AlreadyRequesting,  // the viewer had asked already: nothing sent
        AlreadyFriends,     // nothing sent
        Requested,          // the request went out; the owner has not answered
        BecameFriends,      // the owner had asked first: the request accepted it
    };
    using FriendRequestDone = OnceBlock<void(FriendRequestOutcome outcome)>;

    ZUNHomepageManager();
    ~ZUNHomepageManager() override;

    // Each may be null.
    std::function<void()> loadingStarted;
    std::function<void()> loadingEnded;
    // After the record is stored.
    HomepageLoaded homepageLoaded;
    std::function<void()> loadFailed;
    // After the total is lowered, with the new total.
    std::function<void(std::int64_t flowersTotal)> flowerTakenBack;

    const std::string& ownerId() const { return ownerId_; }
    void setOwnerId(const std::string& ownerId);

    // The record of the last homepage answer; null before.
    const std::shared_ptr<ZUNOtherHomepageGame>& homepage() const { return homepage_; }
    void loadHomepage();
    // The record of an answer; none when it is no homepage (no JSON object).
    static std::shared_ptr<ZUNOtherHomepageGame> homepageOfAnswer(const Json& answer);

    // While somebody is logged in: asks for the relation, done gets the
    // answer (dropped unrun, on purpose, once the manager is gone). Nobody
    // logged in: false, nothing sent, done dropped unrun.
    bool loadRelation(RelationAnswer done);
    // Asks for the relation, then, unless the viewer is already waiting or a
    // friend, asks for the friendship; `object` is the relation change's
    // sender (ZUNFriendRelations), held weakly. A relation answer that
    // arrives after the manager went sends nothing and reports nothing; a
    // failed relation and the request's outcome reach done in any case.
    void addFriend(const std::shared_ptr<NSObject>& object, FriendRequestDone done);

    void recordVoicePlayed();

    // Sends a flower to the owner through the flower store; true (and
    // counted) when the store took it.
    bool sendFlower();
    std::int64_t flowersSentFromHere() const { return flowersSentFromHere_; }
    // One more flower on the record's total (a sent flower reached the
    // page); the new total, none without a record.
    std::optional<std::int64_t> addFlowerToTotal();

private:
    void handleHomepageAnswer(const Json& answer);
    void handleHomepageFailure();
    void flowerSendingFailed(const NSNotification& notification);

    std::string ownerId_;
    std::shared_ptr<ZUNOtherHomepageGame> homepage_;
    std::int64_t flowersSentFromHere_ = 0;
    bool observingFlowerFailures_ = false;
};
