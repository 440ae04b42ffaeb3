#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
class ZUNDirectionButton;
class ZUNSpecialAreaRoleView;
class ZUNSpecialEntranceView;

// The header of a zone's root page: the zone's picture fading into white, the
// game's rounded icon with its name and a "游戏列表" pill beside it, the role
// view at the top right and the entrance grid under the icon. It lays out and
// styles its parts only; the root page fills them and attaches the actions.
//
// The picture stretches with the header (layoutSubviews): with H the header's
// height and k 140 design points while the grid holds more than three
// entrances (4 otherwise), it is max(H − k, 400) design points high, at least
// one screen wide and as wide as its proportions ask, centred, growing from
// its top; the fade follows from 144 design points below the picture's top to
// its bottom. Main thread only.
class ZUNSpecialAreaRootHeaderView : public UIView {
public:
    // Shown by the name label until the root page sets a game's name.
    static constexpr const char* kSampleGameName = "游戏专区";

    explicit ZUNSpecialAreaRootHeaderView(CGRect frame = CGRectZero);

    const std::shared_ptr<UIImageView>& bannerImageView() const { return bannerImageView_; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return gradientLayer_; }
    const std::shared_ptr<UIButton>& gameIconButton() const { return gameIconButton_; }
    const std::shared_ptr<UILabel>& gameNameLabel() const { return gameNameLabel_; }
    const std::shared_ptr<ZUNDirectionButton>& gameListButton() const { return gameListButton_; }
    const std::shared_ptr<ZUNSpecialAreaRoleView>& roleView() const { return roleView_; }
    const std::shared_ptr<ZUNSpecialEntranceView>& entranceView() const { return entranceView_; }

    void layoutSubviews() override;

private:
    void setupSubviews();

    std::shared_ptr<UIImageView> bannerImageView_;
    std::shared_ptr<CAGradientLayer> gradientLayer_;
    std::shared_ptr<UIButton> gameIconButton_;
    std::shared_ptr<UILabel> gameNameLabel_;
    std::shared_ptr<ZUNDirectionButton> gameListButton_;
    std::shared_ptr<ZUNSpecialAreaRoleView> roleView_;
    std::shared_ptr<ZUNSpecialEntranceView> entranceView_;
};
