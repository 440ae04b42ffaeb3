#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImageView;
class ZUNPastImageModel;

// The square thumbnail of one hot photo of a finished activity, in the
// display walls' lists of past activities: one image view that fills the
// cell by aspect and clips. Collections register it under its class name.
// Main thread only.
class ZUNPastActivityCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPastActivityCollectionViewCell";

    explicit ZUNPastActivityCollectionViewCell(CGRect frame);
    ~ZUNPastActivityCollectionViewCell() override;

    // Loads the photo's "url" with the dark default placeholder; a photo
    // without one shows the placeholder alone.
    void setSelfView(const std::shared_ptr<ZUNPastImageModel>& image);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;

private:
    // What the cell's layout file sets on its image view.
    void awakeFromNib();

    std::shared_ptr<UIImageView> imageView_;
};
