#pragma once
#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

// An eye icon followed by a view count as a short number. Style 1 is dark,
// any other light; color overrides both. It hides itself at 0 unless told
// otherwise. As tall as the count's line (at least the eye's height), the eye
// centred on it. Main thread only.
class ZUNViewCountView : public UIView {
public:
    ZUNViewCountView();
    explicit ZUNViewCountView(CGRect frame);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    std::uint64_t viewCount() const { return viewCount_; }
    void setViewCount(std::uint64_t count);
    const std::shared_ptr<UIColor>& color() const { return color_; }
    void setColor(std::shared_ptr<UIColor> color);
    long style() const { return style_; }
    void setStyle(long style);
    bool automaticallyHideWhenNoView() const { return automaticallyHideWhenNoView_; }
    void setAutomaticallyHideWhenNoView(bool hide);
    CGRect labelRect() const;
    void updateColorForLabelAndIcon();

private:
    void createComponents();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> countLabel_;
    std::uint64_t viewCount_ = 0;
    std::shared_ptr<UIColor> color_;
    long style_ = 0;
    bool automaticallyHideWhenNoView_ = true;
};
