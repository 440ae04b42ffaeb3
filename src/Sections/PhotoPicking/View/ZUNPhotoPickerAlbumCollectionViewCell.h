#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIButton;
class UIImage;
class UIImageView;

// One photo of the album grid: the thumbnail (aspect fill, clipped), a mask
// while highlighted or selected, and above both the check button in the
// top-right corner ("radiobox_checked" / "radiobox_normal"), hidden when not
// checkable. A tap on the check button runs checkTouchedBlock. Main thread.
class ZUNPhotoPickerAlbumCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNPhotoPickerAlbumCollectionViewCell(CGRect frame = CGRectZero);

    // The thumbnail (faded in over 0.25 s with transition) and the pick
    // state, shown at once.
    void setImage(std::shared_ptr<UIImage> image, bool checked, bool transition);
    void setChecked(bool checked);
    // The pick state with a 0.25 s cross-dissolve of the check image.
    void animateToChecked(bool checked);
    bool isChecked() const { return checked_; }
    bool checkable() const { return checkable_; }
    void setCheckable(bool checkable);
    std::function<void()> checkTouchedBlock;
    void checkButtonTouched();

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    // Clears the thumbnail; the check state, block and checkable stay.
    void prepareForReuse() override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIButton>& checkButton() const { return checkButton_; }

private:
    void createComponents();

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIButton> checkButton_;
    bool checkable_ = true;
    bool checked_ = false;
};

// The grid's first cell: the camera tile on the picker sheet's camera colour.
// `running` tells whether the live camera would be shown; nothing the user
// sees changes with it.
class ZUNPhotoPickerAlbumCameraCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNPhotoPickerAlbumCameraCollectionViewCell(CGRect frame = CGRectZero);
    bool running() const { return running_; }
    void setRunning(bool running) { running_ = running; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> iconView_;
    bool running_ = false;
};
