#pragma once
#include <memory>

#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationBodyView.h"

class ZUNIntersectionGameView;

// The base of the bodies that show what the two users share in games: the
// common-games view at the top with the current user's avatar on the left,
// the suggested user's on the right, and a comment by card type ("同玩%ld款
// 游戏" for "played", "同喜欢%ld款游戏" for "liked-games"; the others set
// their own). The left avatar follows changes of the current user's profile.
// Main thread only.
class ZUNFriendCorerelationBodyHaveSameView : public ZUNFriendCorrelationBodyView {
public:
    explicit ZUNFriendCorerelationBodyHaveSameView(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;
    void setCartTypeInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    void updateSelfAvatar();
    void updateAvatarWithModel(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    void showIntersectionGameViewWithAnimation(bool animated);

    const std::shared_ptr<ZUNIntersectionGameView>& intersectionGameView() const { return intersectionGameView_; }

protected:
    // After construction: the profile listener (it holds the body weakly).
    void listenToProfileChanges();

private:
    void setupIntersectionGameView(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    std::shared_ptr<ZUNIntersectionGameView> intersectionGameView_;
};
