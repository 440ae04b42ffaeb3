#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class CAGradientLayer;
class NSLayoutConstraint;
class UIImageView;
class UILabel;
class ZUNViewCountView;

// The row of a game's video list: the cover at the left with the dark band
// over its lower edge carrying the play icon and the length, and beside it
// the title (two lines), the play count and the publication time. Built in
// code with the lengths of the 720-point design (W the screen width; W × n /
// 720 unrounded, f(n) rounded). It has no data setter: the list writes into
// its views. Reuse identifier "ZUNVideoListCell". Main thread.
class ZUNVideoListCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNVideoListCell";
    // W × 196 / 720.
    static CGFloat rowHeight();

    ZUNVideoListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<UIView>& gradientView() const { return gradientView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }
    const std::shared_ptr<UILabel>& publishDateLabel() const { return publishDateLabel_; }
    const std::shared_ptr<UIImageView>& officalIconImageView() const { return officalIconImageView_; }
    const std::shared_ptr<UIImageView>& playIconImageView() const { return playIconImageView_; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return gradientLayer_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> coverImageView_;
    std::shared_ptr<UIView> gradientView_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::shared_ptr<UILabel> publishDateLabel_;
    std::shared_ptr<UIImageView> officalIconImageView_;
    std::shared_ptr<UIImageView> playIconImageView_;
    std::shared_ptr<CAGradientLayer> gradientLayer_;
};

// A recommended video in a collection: the cover on top (W × 320 / 720 by
// W × 180 / 720) with the band, play icon and length, the name and the play
// count under it. Pressed, a dark mask covers the cover only. No screen
// places it yet. Main thread.
class ZUNVideoListRecommandCell : public UICollectionViewCell {
public:
    explicit ZUNVideoListRecommandCell(CGRect frame);

    const std::shared_ptr<UIImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<UIView>& gradientView() const { return gradientView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& watchedLabel() const { return watchedLabel_; }
    const std::shared_ptr<UIImageView>& officeIconImageView() const { return officeIconImageView_; }
    const std::shared_ptr<UIView>& pressedView() const { return pressedView_; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return gradientLayer_; }

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> coverImageView_;
    std::shared_ptr<UIView> gradientView_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> watchedLabel_;
    std::shared_ptr<UIImageView> officeIconImageView_;
    std::shared_ptr<UIImageView> playIconImageView_;
    std::shared_ptr<UIView> pressedView_;
    std::shared_ptr<CAGradientLayer> gradientLayer_;
};
