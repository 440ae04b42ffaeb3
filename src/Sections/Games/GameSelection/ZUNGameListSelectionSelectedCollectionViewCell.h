#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIButton;
class UIImage;
class UIImageView;
class ZUNBaseGameModel;

// An icon of the picker's strip of picked games, with a close button over its
// top right corner that runs deleteBlock. Main thread only.
class ZUNGameListSelectionSelectedCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNGameListSelectionSelectedCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    std::function<void()> deleteBlock;

    void setData(const std::shared_ptr<ZUNBaseGameModel>& game);
    void deleteButtonTouched();

    // The close button's picture: "hero_close" scaled to the sheet's
    // selectionSelectedButtonImageSize, made once per process and shared by
    // every strip cell.
    static const std::shared_ptr<UIImage>& closeImage();

private:
    void createComponents();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIButton> deleteButton_;
};
