#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIActivityIndicatorView;
class UIImage;
class UIImageView;
class UILabel;

// One card of the page selector: the page's snapshot filling the card (grey
// with a white spinner while there is none), its title above the card, a
// pressed mask, and a black mask that turns the layout's fading into
// darkening (the card itself stays opaque). Main thread.
class ZUNJumpBackNavigationCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNJumpBackNavigationCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIView>& darkeningMaskView() const { return maskView_; }

    std::shared_ptr<UIImage> image() const;
    void setImage(const std::shared_ptr<UIImage>& image);
    // Animated: the image fades in over 0.25 s.
    void setImage(const std::shared_ptr<UIImage>& image, bool animated);
    std::optional<std::string> title() const;
    void setTitle(const std::optional<std::string>& title);

    void setHighlighted(bool highlighted) override;
    void applyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIView> maskView_;
};
