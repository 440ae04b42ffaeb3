#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorerelationBodyHaveSameView.h"

class UIImageView;
class UILabel;

// The body of a "game-genres" card: "同喜欢以下游戏类型" over up to three
// genre lines (two on small screens), each with its tag icon. Main thread
// only.
class ZUNFriendSameGameTypeView : public ZUNFriendCorerelationBodyHaveSameView {
public:
    ZUNFriendSameGameTypeView(PassKey<ZUNFriendSameGameTypeView>,
                              const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendSameGameTypeView> initWithInfo(
        const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;

    const std::vector<std::shared_ptr<UILabel>>& gameTypeLabels() const { return gameTypeLabels_; }
    const std::vector<std::shared_ptr<UIImageView>>& iconImageViews() const { return iconImageViews_; }
    NSInteger recordCount() const { return recordCount_; }
    NSInteger maxRecordCount() const { return maxRecordCount_; }

private:
    void updateRecordCount();
    void setIntersectionGameViewComment();
    void updateTypeTypes();

    std::vector<std::shared_ptr<UILabel>> gameTypeLabels_;
    std::vector<std::shared_ptr<UIImageView>> iconImageViews_;
    NSInteger recordCount_ = 0;
    NSInteger maxRecordCount_ = 3;
};
