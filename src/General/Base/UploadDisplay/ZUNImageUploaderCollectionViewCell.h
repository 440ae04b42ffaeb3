#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UICollectionViewCell.h"

class UIImage;
class UIImageView;
class ZUNImageUploader;

// A grid cell that shows one uploader's image behind the small light
// placeholder, remote images in the size-alias form of the cell, with a
// highlight mask while touched. Main thread only.
class ZUNImageUploaderCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNImageUploaderCollectionViewCell(CGRect frame);
    static std::shared_ptr<ZUNImageUploaderCollectionViewCell> initWithFrame(CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    // The image last delivered into the cell.
    const std::shared_ptr<UIImage>& displayImage() const { return displayImage_; }

    void setImageUploader(const std::shared_ptr<ZUNImageUploader>& uploader);
    // An uploader of the URL the text names; when it names none (or a file
    // that does not exist) the cell shows only the placeholder.
    void setImageURL(const std::string& url);

    void setHighlighted(bool highlighted) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void createComponents();

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIImage> displayImage_;
};
