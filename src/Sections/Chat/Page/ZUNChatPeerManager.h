#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/OnceBlock.h"

class NSNotification;
class UIViewController;
class ZUNUserInfoModel;

// The other side of a chat page: the peer's user record and the friendship
// between the peer and the logged-in user. The page shows them.
//
// The record comes from the shared database when its users are synchronized
// (at once), else from the server through the database (a failed fetch gives
// a record with the id and the nickname kPlaceholderNickname); a record fetched
// after one was set is dropped. A record the opening screen gave is set at
// once, and refreshUser replaces it with the server's profile when that
// comes. Once a record is set the manager follows the
// friend-list changes: a change about the peer, or one that names nobody,
// calls relationMayHaveChanged, except the change the owner's own request
// posted.
//
// Main thread only (checked in debug builds); server answers arrive on the
// main queue and reach a manager that is still there.
class ZUNChatPeerManager : public NSObject {
public:
    static constexpr const char* kPlaceholderNickname = "游戏热爱者";

    // A relation of ZUNFriendRelations, or none when the server did not say.
    using RelationBlock = OnceBlock<void(const std::optional<std::string>& relation)>;

    ~ZUNChatPeerManager() override;

    // The page whose own friendship requests it does not report back.
    std::weak_ptr<NSObject> owner;
    // Runs after each record set (also the first, by setUser or loadUser).
    std::function<void(const std::shared_ptr<ZUNUserInfoModel>& user)> userChanged;
    std::function<void()> relationMayHaveChanged;

    const std::shared_ptr<ZUNUserInfoModel>& user() const { return user_; }
    void setUser(const std::shared_ptr<ZUNUserInfoModel>& user);
    // The peer's id; empty without a record or an id.
    std::string peerId() const;
    void loadUser(const std::string& userId);
    // Asks the server for the peer's profile (the shared database keeps it);
    // a record that comes replaces the one set (which the opening screen
    // gave), a failure keeps it.
    void refreshUser();

    // GET "/friends/relation/<peer>": done gets true with the relation the
    // answer names (none when it names none), false when the request failed;
    // once the manager is gone it is dropped unrun, on purpose.
    using RelationAnswer = OnceBlock<void(bool answered, const std::optional<std::string>& relation)>;
    void loadRelation(RelationAnswer done);
    // Asks for the friendship from the page (a login first when needed); done
    // gets the relation it reached, none when it failed. Nothing is sent
    // without a peer id: done gets none at once.
    void requestFriendship(const std::shared_ptr<UIViewController>& from, RelationBlock done);

private:
    void friendListChanged(const NSNotification& notification);

    std::shared_ptr<ZUNUserInfoModel> user_;
    bool observingFriendList_ = false;
};
