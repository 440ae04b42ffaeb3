#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class ZUNDiscoveryActivitySectionModel;

// The large first cell of a game in the discovery feed's activity section:
// the game's banner with a gradient band along its bottom edge, and on it the
// rounded icon, the name followed by the activity and gift marks the game
// has (activity first), and the genre followed by the detail text. A grey mask
// covers the banner while highlighted or selected (the last call wins). The
// layer is rasterised at the screen's scale. Taps are the section manager's.
// Main thread only.
class ZUNDiscoveryGameBannerCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryGameBannerCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryGameBannerCollectionViewCell() override;

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UILabel>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<UIImageView>& activityIndicatorImageView() const { return activityIndicatorImageView_; }
    const std::shared_ptr<UIImageView>& giftIndicatorImageView() const { return giftIndicatorImageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }

    // The game's name, genre and detail, its icon and the banner picture, and
    // the marks its labels ask for. A model without a game shows only the
    // banner picture.
    void setData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data);

    // Replaces the marks' placement: a shown mark stands after the title (or
    // after the other mark), centred on the title; a hidden one has none.
    void updateConstraints() override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> typeLabel_;
    std::shared_ptr<UILabel> infoLabel_;
    std::shared_ptr<UIImageView> activityIndicatorImageView_;
    std::shared_ptr<UIImageView> giftIndicatorImageView_;
    std::shared_ptr<UIView> highlightedView_;
};
