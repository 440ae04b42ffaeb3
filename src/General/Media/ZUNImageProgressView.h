#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;

// A picture that fills up: the background image in full and over it the
// mask image, shown only within the rectangle that covers the progress's
// share of the view from one edge (direction 0 top, 1 bottom, 2 left, any
// other right). The image views take the view's bounds at creation. A new
// direction shows at the next progress change or redraw. Main thread.
class ZUNImageProgressView : public UIView {
public:
    ZUNImageProgressView(CGRect frame, std::shared_ptr<UIImage> backgroundImage, std::shared_ptr<UIImage> maskImage);
    explicit ZUNImageProgressView(CGRect frame);

    double progress() const { return progress_; }
    // Limited to 0…1; redraws.
    void setProgress(double progress);
    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    const std::shared_ptr<UIImage>& bgImage() const { return bgImage_; }
    void setBgImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& maskImage() const { return maskImage_; }
    void setMaskImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& maskView() const { return maskView_; }

    // The part of the mask image on show, in the view's coordinates.
    CGRect revealedRect() const;
    void drawRect(CGRect rect) override;

private:
    void setupView();
    // The mask view's layer shows the revealed rectangle only.
    void updateMask();

    double progress_ = 0;
    unsigned direction_ = 2;
    std::shared_ptr<UIImage> bgImage_;
    std::shared_ptr<UIImage> maskImage_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> maskView_;
};
