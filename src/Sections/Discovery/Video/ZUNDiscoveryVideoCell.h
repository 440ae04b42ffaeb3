#pragma once
#include <memory>

#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"

class CAGradientLayer;
class CALayer;
class UIImageView;
class UILabel;
class ZUNVideoModel;
class ZUNViewCountView;

// One video of the discovery page's video block (a grid of two columns): the
// cover with the dark band (play icon left, length right), the title in up
// to two lines and, when there is something to show, a row with the play
// count and the tag image ("new", "hot", "recommend"). Made from its layout
// form (makeFromLayoutFile, reuse identifier "ZUNDiscoveryVideoCell"); built
// in code. Pressed or selected, a light mask covers the cover only.
//
// The row's arrangement follows the count the cell showed before: only a
// change between no plays and some plays moves the count and the tag, so a
// reused cell keeps its previous arrangement otherwise. A fresh cell starts
// with the count at the content's leading edge f(24) under the title and the
// tag f(24) after it. Main thread.
class ZUNDiscoveryVideoCell : public ZUNDiscoveryCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNDiscoveryVideoCell";

    explicit ZUNDiscoveryVideoCell(CGRect frame);

    // Takes a ZUNVideoModel; anything else shows nothing new.
    void updateInfo(const std::shared_ptr<NSObject>& info) override;
    // w × 198 / 320 + f(64) + the name in H3 at w on at most 2 lines, and
    // f(24) + the H6 point size + 1 when the model hasExtraInfo; unrounded.
    static CGFloat estimatedHeightWithVideoModel(const ZUNVideoModel& model, CGFloat width);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void addHightlightLayer(bool show);
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIView>& gradientView() const { return gradientView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }
    const std::shared_ptr<UIImageView>& tagImageView() const { return tagImageView_; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return gradientLayer_; }
    const std::shared_ptr<CALayer>& coverHighlightLayer() const { return coverHighlightLayer_; }

protected:
    void initCommon() override;

private:
    void layoutCountAfterTitle();
    void layoutTagAfterCount();
    void layoutTagAfterTitle();

    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIView> gradientView_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::shared_ptr<UIImageView> tagImageView_;
    std::shared_ptr<CAGradientLayer> gradientLayer_;
    std::shared_ptr<CALayer> coverHighlightLayer_;
};
