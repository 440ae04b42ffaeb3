#pragma once
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class UIView;
class ZUNGameInfoActivityModel;

// The game page's single activity entrance: a round picture at the left, the
// title beside it, a one-pixel line above and below; while selected the band
// between the lines lights up. Measures: r(n) = round(W × n / 720).
// The picture is r(48) square, r(32) from the leading edge, centred
// vertically; the title starts r(8) after it, is at most the item width less
// r(60) wide and is centred vertically; the lines span the cell and sit r(32)
// from its top and bottom. Main thread only.
class ZUNGameDetailHorizontalCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kIdentifier = "kZUNGameDetailHorizontalCellIdentifier";

    explicit ZUNGameDetailHorizontalCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }

    const std::shared_ptr<ZUNGameInfoActivityModel>& actModel() const { return actModel_; }
    // Shows the activity's small picture (dark placeholder, size class 2) and title.
    void setActModel(std::shared_ptr<ZUNGameInfoActivityModel> model);

    void addConstraintsToSelf();
    void addMaskLayer();

private:
    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    std::shared_ptr<ZUNGameInfoActivityModel> actModel_;
};
