#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorerelationBodyHaveSameView.h"

class ZUNArticleViewBase;

// The body of an "articles" card: "同对以下文章感兴趣" over the article both
// users are interested in, in the discovery feed's simplified view of its
// kind, scaled down to the card; a separator near the bottom on screens
// taller than 480 points. A card whose article kind has no view shows no
// article. Main thread only.
class ZUNFriendSameGameArticleView : public ZUNFriendCorerelationBodyHaveSameView {
public:
    ZUNFriendSameGameArticleView(PassKey<ZUNFriendSameGameArticleView>,
                                 const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendSameGameArticleView> initWithInfo(
        const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;

    const std::shared_ptr<ZUNArticleViewBase>& articleView() const { return articleView_; }
    const std::optional<std::string>& articleType() const { return articleType_; }

private:
    void setupArticleView();
    void updateArticleInfo();

    std::shared_ptr<ZUNArticleViewBase> articleView_;
    std::optional<std::string> articleType_;
};
