#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class CAGradientLayer;
class CALayer;
class CATextLayer;
class UIImage;

// What two users have in common: two overlapping pill-shaped bars, each with
// one user's round avatar at its outer end, and a text where they overlap
// ("同玩%ld款游戏" with a count, or a comment). Hidden until shown, at once or
// with an entrance in which the bars grow from both edges, overshoot and
// settle while the avatars and the text fade in. It draws only what it is
// given. Main thread only.
class ZUNIntersectionGameView : public UIView {
public:
    explicit ZUNIntersectionGameView(CGRect frame = CGRectZero);

    const std::shared_ptr<UIImage>& leftAvatarImage() const { return leftAvatarImage_; }
    void setLeftAvatarImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& rightAvatarImage() const { return rightAvatarImage_; }
    void setRightAvatarImage(std::shared_ptr<UIImage> image);
    NSInteger commonGameCount() const { return commonGameCount_; }
    void setCommonGameCount(NSInteger count);
    const std::optional<std::string>& comment() const { return comment_; }
    void setComment(std::optional<std::string> comment);
    double textFontSize() const { return textFontSize_; }
    // Values of 0 or less leave the font size as it is.
    void setTextFontSize(double size);

    void showAnimate();
    void showWithoutAnimate();
    void showAnimate(bool animated);

    const std::shared_ptr<CAGradientLayer>& leftBackgroundLayer() const { return leftBackgroundLayer_; }
    const std::shared_ptr<CAGradientLayer>& rightBackgroundLayer() const { return rightBackgroundLayer_; }
    const std::shared_ptr<CALayer>& leftAvatarLayer() const { return leftAvatarLayer_; }
    const std::shared_ptr<CALayer>& rightAvatarLayer() const { return rightAvatarLayer_; }
    const std::shared_ptr<CATextLayer>& gameInfoLayer() const { return gameInfoLayer_; }

    void layoutSubviews() override;

private:
    void hideAllSubLayers();
    void showBackgroundAnimation(bool animated, const std::shared_ptr<CALayer>& layer, CGRect from, CGRect pass,
                                 CGRect to);

    std::shared_ptr<UIImage> leftAvatarImage_;
    std::shared_ptr<UIImage> rightAvatarImage_;
    NSInteger commonGameCount_ = 0;
    std::optional<std::string> comment_;
    double textFontSize_ = 0;
    std::shared_ptr<CAGradientLayer> leftBackgroundLayer_;
    std::shared_ptr<CAGradientLayer> rightBackgroundLayer_;
    std::shared_ptr<CALayer> leftAvatarLayer_;
    std::shared_ptr<CALayer> rightAvatarLayer_;
    std::shared_ptr<CATextLayer> gameInfoLayer_;
};
