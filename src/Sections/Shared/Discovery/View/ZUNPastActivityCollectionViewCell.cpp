#include "Sections/Shared/Discovery/View/ZUNPastActivityCollectionViewCell.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

ZUNPastActivityCollectionViewCell::ZUNPastActivityCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    imageView_ = std::make_shared<UIImageView>(contentView()->bounds());
    contentView()->addSubview(imageView_);
    awakeFromNib();
}

ZUNPastActivityCollectionViewCell::~ZUNPastActivityCollectionViewCell() = default;

void ZUNPastActivityCollectionViewCell::awakeFromNib() {
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
}

void ZUNPastActivityCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    imageView_->setFrame(contentView()->bounds());
}

void ZUNPastActivityCollectionViewCell::setSelfView(const std::shared_ptr<ZUNPastImageModel>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<NSURL> url;
    if (image && image->image) url = NSURL::URLWithString(*image->image);
    zun_setImageWithDarkDefaultPlaceholderWithURL(imageView_, url, ZUNDefaultPlaceholderSizeLarge);
}
