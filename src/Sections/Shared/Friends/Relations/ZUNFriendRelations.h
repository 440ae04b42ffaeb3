#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/OnceBlock.h"

// The relation between the logged-in user and another user, as the
// application server states it ("relation" of GET "/friends/relation/<id>").
// Readers compare the value as a text.
inline constexpr const char* ZUNFriendRelationNone = "none";              // no friendship, no pending request
inline constexpr const char* ZUNFriendRelationRequesting = "requesting";  // we asked, the other user has not answered
inline constexpr const char* ZUNFriendRelationRequested = "requested";    // the other user asked us
inline constexpr const char* ZUNFriendRelationFriend = "friend";

// Posted on the main thread on every relation change (a request answered, a
// deletion, a pushed change). Object: whoever caused the change; a screen that
// passed itself ignores the notification that carries it. User info, when both
// are known: the other user's id and the new relation (texts); otherwise none.
inline constexpr const char* ZUNFriendListChangedRemoteNotificationName = "ZUNFriendListChangedRemoteNotificationName";
inline constexpr const char* ZUNFriendListChangedRemoteNotificationUserKey =
    "ZUNFriendListChangedRemoteNotificationUserKey";
inline constexpr const char* ZUNFriendListChangedRemoteNotificationRelationKey =
    "ZUNFriendListChangedRemoteNotificationRelationKey";
// Posted on the main thread when every friend list must load again. Object:
// ZUNFriendRelations::friendListNotificationSender() (the friend-list class).
inline constexpr const char* ZUNFriendListUpdateNotificationName = "ZUNFriendListUpdateNotificationName";

// The friendship operations: the only way a screen or handler asks for a
// friendship, accepts one or ends one, and the one place that posts relation
// changes. ZUNFriendListViewController and ZUNFriendNotificationHandler offer
// the same operations under their own names; both come here.
//
// Main thread only: operations are started there and their completions run
// there, before the change is posted.
class ZUNFriendRelations {
public:
    // Receives the new relation, or none when the request failed; runs once.
    using Completion = OnceBlock<void(const std::optional<std::string>& relation)>;

    ZUNFriendRelations() = delete;

    // The object the friend-list update notification is posted with.
    static std::shared_ptr<NSObject> friendListNotificationSender();

    // The "relation" text of a relation record; none when the record is not an
    // object or holds no text under "relation".
    [[nodiscard]] static std::optional<std::string> relationOfRecord(const Json& record);

    // POST "/friends/requests/<user>". The answer's "friend" true gives
    // "friend" (the other user had asked first, so the two are now friends:
    // this also accepts a request), anything else "requesting". On success the
    // completion gets the relation, then the change is posted with `object` as
    // its object; on failure the completion gets none and nothing is posted.
    // The object is kept until the answer arrives.
    static void requestFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                      Completion completion);
    // DELETE "/friends/<user>"; on success "none", as above.
    static void deleteFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                     Completion completion);

    // Posts the update notification: every friend list loads again.
    static void notifyUpdate();

    // Posts a relation change. With both a user and a relation the user info
    // carries them, and "friend" or "none" first posts the update
    // notification; with either missing there is no user info and the update
    // notification is posted.
    static void postFriendListChangedNotification(const std::optional<std::string>& userId,
                                                  const std::optional<std::string>& relation,
                                                  const std::shared_ptr<NSObject>& object);
};
