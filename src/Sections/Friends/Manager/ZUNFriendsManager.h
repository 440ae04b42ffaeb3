#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/OnceBlock.h"

class ZUNFriendModel;

// Posted by the count check, object
// ZUNFriendsManager::friendRequestListNotificationSender(): every open request
// screen refreshes its head.
inline constexpr const char* ZUNFriendRequestListUpdateNotification = "ZUNFriendRequestListUpdateNotification";
// The last version of the request list the user has seen is stored in user
// defaults under this prefix followed by the user id.
inline constexpr const char* ZUNFriendRequestListViewControllerVersionPrefix =
    "ZUNFriendRequestListViewControllerVersionPrefix";

// The friends of the logged-in user and the friend-request facts that need no
// list on screen.
//
// The friend list: GET "/friends/" through the permanent URL cache
// (friendsUsingPermanentCache: with the cache, the stored answer first and then
// the network's; without it, only the network's). An answer is taken when the
// cache was asked for or the answer did not come from it; its "friends" become
// the sections. Sections: one per initial the server chose ("#" for none),
// titles in ascending order ("#" before every letter), members sorted by
// nickname ignoring case (equal nicknames keep the server's order). A
// non-object answer or "friends" that is not an array gives no friends.
//
// The request count: GET "/friends/requests/new_count" with "last_version" the
// stored version (left out without one). The count sets the mine tab's badge
// only when the stored version is still the one asked with (none never
// matches), so a list the user saw meanwhile is not counted again. Versions
// only move forward, compared as numbers where they are numbers ("10" is newer
// than "9").
//
// The relation with a requester: GET "/friends/relation/<id>".
//
// Main thread only (checked in debug builds). Answers arrive on the main
// queue; the blocks run after the state they report is stored. Request
// callbacks hold the manager weakly, so a manager that is gone reports
// nothing. The static calls need no manager.
class ZUNFriendsManager : public NSObject {
public:
    using Friends = std::vector<std::shared_ptr<ZUNFriendModel>>;
    // Section title to its members, in order (the friend search reads it).
    using FriendSections = std::map<std::string, Friends>;

    ZUNFriendsManager();
    ~ZUNFriendsManager() override;

    // After a taken answer replaced the friends; then friendsLoadEnded.
    std::function<void()> friendsChanged;
    // After every answer of a load (taken or not) and after its failure.
    std::function<void()> friendsLoadEnded;

    // GET "/friends/", with or without the permanent URL cache (see above).
    void loadFriends(bool usingCache);
    // Replaces the friends with these, grouped into sections; reports nothing.
    // Null entries are left out of the sections but counted in the total.
    void setFriends(const Friends& friends);

    const FriendSections& friendSections() const { return friendSections_; }
    const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
    // The friends of the last list set, as received.
    std::int64_t friendTotalCount() const { return friendTotalCount_; }
    bool haveNoFriend() const { return sectionTitles_.empty(); }

    // The section of a friend: its initial, "#" without one.
    static std::string sectionTitle(const ZUNFriendModel& friendModel);
    // The "friends" of a friend-list answer.
    static Friends friendsOfAnswer(const Json& answer);

    // The object the request-list update notification is posted with.
    static std::shared_ptr<NSObject> friendRequestListNotificationSender();
    // The count check (see above); posts the update notification at once. The
    // completion (may be empty) gets whether the request succeeded.
    static void checkFriendRequestCountWithCompletion(OnceBlock<void(bool)> completion);
    // The stored version of the current user; none without a user record or
    // a stored text.
    static std::optional<std::string> lastVersionForCurrentUser();
    // Stores the version for the current user (nothing without a user record).
    static void setLastVersionForCurrentUser(const std::string& version);
    // Whether `candidate` is newer than `current` (none or empty: anything
    // non-empty is newer); digit runs compare as numbers.
    static bool isNewerVersion(const std::string& candidate, const std::optional<std::string>& current);
    // An answer's "version" when it is a non-empty text.
    static std::optional<std::string> versionOfAnswer(const Json& answer);
    // A count answer's "count" read as the device reads an integer
    // (JsonNumber::integerValue: 0 when missing).
    static long countOfAnswer(const Json& answer);

    // GET "/friends/relation/<id>": `done` (may be empty) gets the relation,
    // or none on failure, an empty id or an answer without a "relation" text.
    static void relationWithUser(const std::string& userId,
                                 OnceBlock<void(const std::optional<std::string>& relation)> done);

private:
    FriendSections friendSections_;
    std::vector<std::string> sectionTitles_;
    std::int64_t friendTotalCount_ = 0;
};
