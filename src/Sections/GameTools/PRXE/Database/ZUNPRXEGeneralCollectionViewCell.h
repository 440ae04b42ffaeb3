#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNPRXEGeneralModel;

// One general card of the PRXE general database and its search: a square
// portrait with the name on a strip along its bottom, a dark mask while the
// card is highlighted or selected, and for picking a "选择" button under the
// portrait. The card keeps the general it shows. Main thread only.
class ZUNPRXEGeneralCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kPlaceholderImageName = "img_default_wjsjk_small";

    explicit ZUNPRXEGeneralCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNPRXEGeneralCollectionViewCell() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIButton>& pickButton() const { return pickButton_; }
    const std::shared_ptr<ZUNPRXEGeneralModel>& generalModel() const { return general_; }

    // Runs when the "选择" button is touched.
    std::function<void()> pickButtonTouchedBlock;

    void setData(const std::shared_ptr<ZUNPRXEGeneralModel>& general, bool pickButtonHidden);
    void pickButtonTouched();

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    // Clears the portrait and the name.
    void prepareForReuse() override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIButton> pickButton_;
    std::shared_ptr<ZUNPRXEGeneralModel> general_;
};
