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
    // Whether the check button shows the picture of checked_ yet.
    bool checkShown_ = false;
};

// The grid's first cell: a static camera tile. The picker sheet's camera
// colour reaches 4 points beyond each edge and is clipped; a translucent
// overlay shows while the cell is touched or selected (the last call decides),
// below the centred "ic_album_camera" icon. The grid switches `running` on
// when it appears and off before it opens the camera; no live picture is
// shown here, so the switch changes nothing and `running` reads false.
class ZUNPhotoPickerAlbumCameraCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNPhotoPickerAlbumCameraCollectionViewCell(CGRect frame = CGRectZero);
    bool running() const { return false; }
    void setRunning(bool) {}
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIImageView> iconImageView_;
};
