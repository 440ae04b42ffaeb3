#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

ZUNMediaEntryControl::ZUNMediaEntryControl(CGRect frame) : UIControl(frame) {}

void ZUNMediaEntryControl::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    imageView_ = std::make_shared<UIImageView>();
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
    noteLabel_ = std::make_shared<UILabel>();
    addSubview(noteLabel_);
    videoIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("play_video"));
    addSubview(videoIndicatorImageView_);
    highlightLayer_ = std::make_shared<CALayer>();
    highlightLayer_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground()->CGColor());
    highlightLayer_->setHidden(true);
    videoIndicatorlayer_ = std::make_shared<CALayer>();
    videoIndicatorlayer_->setBackgroundColor(sheet->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    videoIndicatorlayer_->setHidden(true);
    layer()->insertSublayerBelow(highlightLayer_, videoIndicatorImageView_->layer());
    layer()->insertSublayerBelow(videoIndicatorlayer_, videoIndicatorImageView_->layer());
    // A video at first: the dimming layer shows with the play symbol.
    setType(type_);
}

void ZUNMediaEntryControl::setType(std::uint8_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    type_ = type;
    const bool hidden = type != 0;
    videoIndicatorImageView_->setHidden(hidden);
    videoIndicatorlayer_->setHidden(hidden);
}

void ZUNMediaEntryControl::setImageURL(const std::optional<NSURL>& url) {
    imageURL_ = url;
    hasImage_ = false;
    std::weak_ptr<ZUNMediaEntryControl> weak = self<ZUNMediaEntryControl>();
    zun_setImageWithLightDefaultPlaceholderWithURL(
        imageView_, url, ZUNDefaultPlaceholderSizeMedium,
        [weak](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, const std::optional<NSURL>&) {
            auto control = weak.lock();
            if (control && image && !error) control->hasImage_ = true;
        });
}

void ZUNMediaEntryControl::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    hasImage_ = true;
    imageView_->setImage(image_);
}

std::optional<std::string> ZUNMediaEntryControl::note() const {
    return noteLabel_->text();
}

void ZUNMediaEntryControl::setNote(const std::optional<std::string>& note) {
    noteLabel_->setText(note);
    setNeedsLayout();
}

std::shared_ptr<UIImage> ZUNMediaEntryControl::currentCoverImage() const {
    return hasImage_ ? imageView_->image() : nullptr;
}

void ZUNMediaEntryControl::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    CATransaction::begin();
    CATransaction::setAnimationDuration(0);
    highlightLayer_->setFrame(bounds());
    CATransaction::commit();
    CATransaction::begin();
    CATransaction::setAnimationDuration(0.08);
    highlightLayer_->setHidden(!highlighted);
    CATransaction::commit();
    if (type_ == 0)
        videoIndicatorImageView_->setImage(UIImage::imageNamed(highlighted ? "btn_play_big_pressed" : "btn_play_big"));
}

void ZUNMediaEntryControl::layoutSubviews() {
    UIControl::layoutSubviews();
    const CGRect b = bounds();
    imageView_->setFrame(b);
    const CGSize note = noteLabel_->sizeThatFits(b.size);
    noteLabel_->setFrame(CGRect{{b.size.width - 8 - note.width, b.size.height - 8 - note.height}, note});
    const double side = ZUNStyleSheet::currentStyleSheet()->mediaEntryControlVideoIndicatorImageSize();
    videoIndicatorImageView_->setFrame(CGRect{{(b.size.width - side) / 2, (b.size.height - side) / 2}, {side, side}});
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    videoIndicatorlayer_->setFrame(b);
    CATransaction::commit();
}
