#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class NSLayoutConstraint;
class UICollectionView;
class UICollectionViewDataSource;
class UICollectionViewDelegate;
class UILabel;
class UIView;
class ZUNDisplayWallStyleSheet;
class ZUNPastActivityModel;

// One finished activity in a game's list of past activities: a card with an
// orange mark, the activity's title, "<n>人参与" and a horizontal strip of its
// hot photos. The list is the strip's data source and delegate and finds the
// activity of a strip by its tag (the row). The list shows bgView while the
// row is highlighted. The fixed parts add up to the style sheet's
// otherPartHeight; the strip takes the height the list gives it.
// Main thread only.
class ZUNPastActivityTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPastActivityTableViewCell";

    ZUNPastActivityTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPastActivityTableViewCell() override;

    void setSelfView(const std::shared_ptr<ZUNPastActivityModel>& activity);
    void setCollectionViewDataSourceDelegate(const std::shared_ptr<UICollectionViewDataSource>& dataSource,
                                             const std::shared_ptr<UICollectionViewDelegate>& delegate, long index);
    // The strip's height (kept as a single-precision number).
    void setCollectionViewHeight(double height);

    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UIView>& leftOrangeView() const { return leftOrangeView_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIView>& lineView() const { return lineView_; }
    double lineViewHeight() const { return lineViewHeight_; }
    double collectionViewHeight() const { return collectionViewHeight_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> countLabel_;
    std::shared_ptr<UIView> leftOrangeView_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<UIView> bgView_;
    ZUNDisplayWallStyleSheet* css_ = nullptr;
    double lineViewHeight_ = 1;
    double collectionViewHeight_ = 0;
};
