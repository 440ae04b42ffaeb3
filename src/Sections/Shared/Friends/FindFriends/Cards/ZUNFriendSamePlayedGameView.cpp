#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlayedGameView.h"

#include <nlohmann/json.hpp>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendSamePlayedGameView::ZUNFriendSamePlayedGameView(PassKey<ZUNFriendSamePlayedGameView>,
                                                         const std::shared_ptr<ZUNFriendCorrelationModel>& model)
    : ZUNFriendCorerelationBodyHaveSameView(model) {
    const auto& css = *this->css();
    const CGSize icon = css.gameIconSize();
    for (NSInteger k = 0; k < 4; ++k) {
        std::vector<std::shared_ptr<UIImageView>> row;
        for (NSInteger i = 0; i <= k; ++i) {
            auto view = std::make_shared<UIImageView>();
            view->setHidden(true);
            view->setClipsToBounds(true);
            view->layer()->setCornerRadius(css.cornerOfGameIcon());
            addSubview(view);
            const CGFloat centre = -getLeadingOffsetWithDimension(k) + i * (css.gapsBetweenGames() + icon.width);
            ConstraintBuilder::make(view, [&](ConstraintMaker& make) {
                make.size().equalTo(icon);
                make.top()
                    .equalTo(ViewAttribute::bottom(intersectionGameView()))
                    .offset(css.gameIconToIntersectionView());
                make.centerX().equalTo(this).offset(centre);
            });
            row.push_back(view);
        }
        gameImageViews_.push_back(std::move(row));
    }
    updateGameIcons();

    std::shared_ptr<UIView> above = gameImageViews_.front().front();
    for (int i = 0; i < 2; ++i) {
        auto label = std::make_shared<UILabel>();
        label->setFont(css.tagFont());
        label->setTextColor(UIColor::blackColor());
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setHidden(true);
        addSubview(label);
        const CGFloat gap = i == 0 ? css.gameLabelToGameIcon() : css.gapsBeteenGameLabel();
        ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
            make.centerX().equalTo(this);
            make.top().equalTo(ViewAttribute::bottom(above)).offset(gap);
        });
        gameLabels_.push_back(label);
        above = label;
    }
    updateGameTips();
}

std::shared_ptr<ZUNFriendSamePlayedGameView> ZUNFriendSamePlayedGameView::initWithInfo(
    const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    auto body = std::make_shared<ZUNFriendSamePlayedGameView>(PassKey<ZUNFriendSamePlayedGameView>(), model);
    body->listenToProfileChanges();
    return body;
}

CGFloat ZUNFriendSamePlayedGameView::getLeadingOffsetWithDimension(NSInteger k) const {
    return k * (css()->gapsBetweenGames() + css()->gameIconSize().width) / 2;
}

Json ZUNFriendSamePlayedGameView::gamesData() const {
    auto card = model();
    if (!card || !card->cardType) return Json();
    if (*card->cardType == "played") return card->playedGames;
    if (*card->cardType == "liked-games") return card->likedGames;
    return Json();
}

void ZUNFriendSamePlayedGameView::updateGameIcons() {
    const Json data = gamesData();
    Json games = data.is_object() ? data.value("games", Json()) : Json();
    if (!games.is_array()) games = Json::array();
    const auto count = static_cast<NSInteger>(games.size());
    const NSInteger shownRow = count == 0 ? -1 : std::min<NSInteger>(count, 4) - 1;
    for (NSInteger k = 0; k < 4; ++k) {
        for (std::size_t i = 0; i < gameImageViews_[k].size(); ++i) {
            const auto& view = gameImageViews_[k][i];
            view->setHidden(k != shownRow);
            if (k != shownRow) continue;
            const Json& game = games[i];
            std::optional<NSURL> url;
            if (game.is_object() && game.contains("icon") && game["icon"].is_string())
                url = NSURL::URLWithString(game["icon"].get<std::string>());
            zun_setImageWithDarkDefaultPlaceholderWithURL(view, url, ZUNDefaultPlaceholderSizeTiny);
        }
    }
}

void ZUNFriendSamePlayedGameView::updateGameTips() {
    const Json data = gamesData();
    const Json reasons = data.is_object() ? data.value("recommend_reasons", Json()) : Json();
    // A card without reasons hides both labels rather than keeping the last
    // card's.
    for (std::size_t i = 0; i < gameLabels_.size(); ++i) {
        const bool has = reasons.is_array() && i < reasons.size() && reasons[i].is_string();
        gameLabels_[i]->setHidden(!has);
        if (has) gameLabels_[i]->setText(reasons[i].get<std::string>());
    }
}

void ZUNFriendSamePlayedGameView::updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNFriendCorerelationBodyHaveSameView::updateInfo(model);
    setModel(model);
    updateGameIcons();
    updateGameTips();
}
