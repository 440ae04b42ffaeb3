#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;
class ZUNGameInfo;
class ZUNIconImageView;
class ZUNLikeButton;

// The game page's header: the game's background under a dark mask, its icon,
// its name, a first line with the genre and (for games that can be
// downloaded) the size, and a second line with the like button and the player
// count. The page targets the like button.
//
// Main thread only.
class ZUNGameHeaderView : public UIView {
public:
    static constexpr const char* kLikeType = "game";

    explicit ZUNGameHeaderView(PassKey<ZUNGameHeaderView>);
    // Makes the subviews; the like button animates in the container.
    static std::shared_ptr<ZUNGameHeaderView> initWithAnimationContainer(const std::shared_ptr<UIView>& container);

    void makeConstraints();
    void applyStyle();
    // Images, texts, like count and state of the info's game.
    void showGameInfo(const ZUNGameInfo& info);
    // A game that cannot be downloaded: the first line shows the genre alone,
    // centred.
    void collapseSizeLabel();

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIView>& backgroundMaskView() const { return backgroundMaskView_; }
    const std::shared_ptr<ZUNIconImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIView>& firstLineView() const { return firstLineView_; }
    const std::shared_ptr<UILabel>& genreLabel() const { return genreLabel_; }
    const std::shared_ptr<UILabel>& sizeLabel() const { return sizeLabel_; }
    const std::shared_ptr<UIView>& firstLineSeparator() const { return firstLineSeparator_; }
    const std::shared_ptr<UIView>& secondLineView() const { return secondLineView_; }
    const std::shared_ptr<ZUNLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<UILabel>& playerCountLabel() const { return playerCountLabel_; }
    const std::shared_ptr<UIView>& secondLineSeparator() const { return secondLineSeparator_; }

private:
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIView> backgroundMaskView_;
    std::shared_ptr<ZUNIconImageView> iconImageView_;
    std::shared_ptr<UIView> bottomView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIView> firstLineView_;
    std::shared_ptr<UILabel> genreLabel_;
    std::shared_ptr<UILabel> sizeLabel_;
    std::shared_ptr<UIView> firstLineSeparator_;
    std::shared_ptr<UIView> secondLineView_;
    std::shared_ptr<ZUNLikeButton> likeButton_;
    std::shared_ptr<UILabel> playerCountLabel_;
    std::shared_ptr<UIView> secondLineSeparator_;
};
