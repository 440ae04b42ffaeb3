#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorerelationBodyHaveSameView.h"

class UIImageView;
class UILabel;

// The body of a "played" or "liked-games" card: the common-games comment
// over one centred row of up to four game icons (the row as long as the
// games, the four-icon row for more) and up to two recommendation reasons.
// A card without reasons hides both labels. Main thread only.
class ZUNFriendSamePlayedGameView : public ZUNFriendCorerelationBodyHaveSameView {
public:
    ZUNFriendSamePlayedGameView(PassKey<ZUNFriendSamePlayedGameView>,
                                const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendSamePlayedGameView> initWithInfo(
        const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;
    // Row k's first icon centre: the body's centre less this.
    CGFloat getLeadingOffsetWithDimension(NSInteger k) const;

    // Row k (0 to 3) holds k + 1 icon views.
    const std::vector<std::vector<std::shared_ptr<UIImageView>>>& gameImageViews() const { return gameImageViews_; }
    const std::vector<std::shared_ptr<UILabel>>& gameLabels() const { return gameLabels_; }

private:
    Json gamesData() const;
    void updateGameIcons();
    void updateGameTips();

    std::vector<std::vector<std::shared_ptr<UIImageView>>> gameImageViews_;
    std::vector<std::shared_ptr<UILabel>> gameLabels_;
};
