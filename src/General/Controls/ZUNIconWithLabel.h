/*
 * Declares a plain view that owns its image view and label and hands both out, so that callers can
 * style them directly.
 */
#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;
class UILabel;

// An icon followed, gap points later, by a label.
class ZUNIconWithLabel : public UIView {
public:
    ZUNIconWithLabel();
    explicit ZUNIconWithLabel(CGRect frame);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    // The image last given to setIcon(); a picture put straight on iconImageView() does not show
    // up here.
    const std::shared_ptr<UIImage>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<UIImage> icon);
    double gap() const { return gap_; }
    // Asks for a constraint update.
    void setGap(double gap);
    void updateConstraints() override;

private:
    void setup();
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIImage> icon_;
    std::shared_ptr<UILabel> descLabel_;
    double gap_ = 0;
};
