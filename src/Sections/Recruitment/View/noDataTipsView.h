#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

// The empty-list placeholder: a picture (bundle image "kongbai" until the
// screen changes it) over one text (system font 14, RGB 200, 202, 208,
// centred, any number of lines). Clear background. Layout, with bounds W × H
// and the image's own size w × h: image at ((W − w) / 2, (H − h − 50) / 2),
// label (0, image bottom, W, 50); a view shorter than h + 50 puts the image
// partly above its top. Main thread only.
class noDataTipsView : public UIView {
public:
    noDataTipsView();
    explicit noDataTipsView(CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> tipsLabel_;
};
