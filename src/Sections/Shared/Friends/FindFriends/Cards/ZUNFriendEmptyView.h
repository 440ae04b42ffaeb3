#pragma once
#include <memory>

#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationBodyView.h"

class UILabel;

// The body of an "empty" card: one centred line, the suggested user's
// pronoun followed by "除了想认识你，什么都没有留下了". Main thread only.
class ZUNFriendEmptyView : public ZUNFriendCorrelationBodyView {
public:
    explicit ZUNFriendEmptyView(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendEmptyView> initWithInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;
    void updateTips();

    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }

private:
    std::shared_ptr<UILabel> tipsLabel_;
};
