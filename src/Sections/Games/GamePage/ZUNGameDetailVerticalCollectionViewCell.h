#pragma once
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class UILabel;
class ZUNGameInfoActivityModel;

// One of two or more activity entrances of the game page: a round picture on
// top, the title centred below; the whole cell lights up while selected.
// The picture is r(128) square, centred horizontally, r(32) below the top;
// the title lies r(8) below it, r(8) in from both sides (r(n) = round(W × n /
// 720)). Main thread only.
class ZUNGameDetailVerticalCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kIdentifier = "kZUNGameDetailVerticalCellIdentifier";

    explicit ZUNGameDetailVerticalCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

    const std::shared_ptr<ZUNGameInfoActivityModel>& actModel() const { return actModel_; }
    // Shows the activity's picture (dark placeholder, size class 2) and title.
    void setActModel(std::shared_ptr<ZUNGameInfoActivityModel> model);

    void addConstraintsToSelf();
    void addMaskLayer();

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<ZUNGameInfoActivityModel> actModel_;
};
