#pragma once

#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIControl.h"

class CALayer;
class UIImage;
class UIImageView;
class UILabel;
class ZUNKDLWHeroModel;

// The square tile of one KDLW hero: the portrait filling the tile, the name
// centred on a band of the hero's colour along the bottom, a dark mask over
// the portrait while touched and, while selected, a mask over the whole tile
// with a check mark in the top right corner and the blue border.
//
// The portrait is cached on the shared hero record (blurryCachedHeaderImage)
// while useCachedBlurryImage is on, so every later tile of the hero shows it
// at once. A download that ends after the tile was given another hero is
// neither shown nor cached. Main thread only.
class ZUNKDLWHeroHeaderView : public UIControl {
public:
    ZUNKDLWHeroHeaderView(PassKey<ZUNKDLWHeroHeaderView>, CGRect frame);
    ~ZUNKDLWHeroHeaderView() override;
    // Builds the parts, applies the style and runs setupUI.
    static std::shared_ptr<ZUNKDLWHeroHeaderView> initWithFrame(CGRect frame);

    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<CALayer>& highlightedLayer() const { return highlightedLayer_; }
    const std::shared_ptr<UIImageView>& checkbox() const { return checkbox_; }
    const std::shared_ptr<CALayer>& checkedLayer() const { return checkedLayer_; }

    // The hero shown; setting it shows that hero (setupUI).
    const std::shared_ptr<ZUNKDLWHeroModel>& heroModel() const { return heroModel_; }
    void setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> heroModel);

    bool showHighlightState = true;
    bool useCachedBlurryImage = true;
    bool animateToBlurryImage = true;

    // The part of the tile above the name band (lays the tile out first).
    CGRect uncoveredAreaFrame();

    // With a hero: the name on the hero's colour, then the portrait.
    void setupUI();

    // Check mark, checked mask and border.
    void setSelected(bool selected) override;
    // The highlight mask over uncoveredAreaFrame, while showHighlightState.
    void setHighlighted(bool highlighted) override;
    // A tile whose height differs from heroCollectionViewCellSize scales the
    // name font by height / heroCollectionViewCellSize.
    void layoutSubviews() override;

private:
    void build();
    void updateHeaderImage();
    void showImageWithoutAnimation(const std::shared_ptr<UIImage>& image);
    void updateCheckedState();

    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<CALayer> highlightedLayer_;
    std::shared_ptr<UIImageView> checkbox_;
    std::shared_ptr<CALayer> checkedLayer_;
    std::shared_ptr<ZUNKDLWHeroModel> heroModel_;
    CGFloat fontScaledForHeight_ = -1;
};
