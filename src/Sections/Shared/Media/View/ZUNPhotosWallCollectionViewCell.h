#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImage;
class UIImageView;
class ZUNWebImageModel;

// One tile of the photo wall: the photo filling the tile (aspect fill,
// clipped), centred, or with its top-left corner in the tile's corner when it
// is drawn at least eligibleForAnimationPersentThreshold times the tile's
// width or height; such a tile pans its photo to the farthest hidden edge on
// animate. A mask covers the tile while highlighted or selected. Main thread
// only.
class ZUNPhotosWallCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNPhotosWallCollectionViewCell(CGRect frame);
    ~ZUNPhotosWallCollectionViewCell() override;

    // The model's image when it has one, else its "url" loaded behind the
    // light placeholder (the loaded image then becomes the tile's image).
    void setData(const std::shared_ptr<ZUNWebImageModel>& model);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    void setImageTemporarily(std::shared_ptr<UIImage> image) { setImage(std::move(image)); }

    // Centres the image view, sized to fill the tile with the photo's shape.
    void centerImageView();
    // Centres it, then moves an eligible photo's corner into the tile's.
    void layoutImageView();
    // How many tiles long the drawn photo is, in its longer overflow.
    double maximumExtendedPercent() const;
    bool eligibleForAnimation() const;
    // Pans the photo until its farthest hidden edge meets the tile's edge, at
    // animationSpeed tiles a second; nothing for a tile that is not eligible.
    void animate();

    double eligibleForAnimationPersentThreshold = 1.2;
    double animationSpeed = 0.8;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIView> highlightedView_;
};
