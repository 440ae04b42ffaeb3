#pragma once

#include <memory>

#include "General/Lists/Cells/ZUNBaseCollectionViewCell.h"

class CALayer;
class UIImage;
class UIImageView;
class UILabel;
class ZUNGalleryNewsModel;

// One album of the album grid: the cover on top (the cell's width wide,
// 0.71875 of it high), the title under it on up to two lines and the number
// of pictures on the line below. Registered and dequeued under kIdentifier.
// Title and count use the system font of screen width × 28 / 720 points, not
// rounded. While highlighted or selected a dark layer covers the cover.
//
// The cover: the album's thumbnailImage when the grid has loaded it before;
// otherwise the first address of its "cover" list behind the light
// placeholder of size class 1 (no load without an address). A loaded picture
// is kept in the cell's thumbnailImage and on the album (held weakly by the
// load), so the album shows at once when it comes back. A cell reused for
// another album drops the load of the previous one. Main thread only.
class ZUNGalleryCollectionViewCell : public ZUNBaseCollectionViewCell {
public:
    static constexpr const char* kIdentifier = "ZUNGalleryCollectionViewCell";
    // The cover's height for a width.
    static constexpr double kCoverAspect = 0.71875;

    explicit ZUNGalleryCollectionViewCell(CGRect frame);
    ~ZUNGalleryCollectionViewCell() override;

    // Fills the cell from a ZUNGalleryNewsModel; anything else (or null)
    // leaves it as it is.
    void updateCellInfoForData(const std::shared_ptr<NSObject>& data) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void layoutSubviews() override;

    // Shows (true) or hides the cover's highlight; the layer is made on first
    // use, on top of the content view's layer.
    void addHightlightLayer(bool highlight);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& albumCountLabel() const { return albumCountLabel_; }
    const std::shared_ptr<CALayer>& coverHighlightLayer() const { return coverHighlightLayer_; }
    const std::shared_ptr<UIImage>& thumbnailImage() const { return thumbnailImage_; }

private:
    void fill(const std::shared_ptr<ZUNGalleryNewsModel>& album);

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> albumCountLabel_;
    std::shared_ptr<CALayer> coverHighlightLayer_;
    std::shared_ptr<UIImage> thumbnailImage_;
};
