#include "Sections/Discovery/Video/ZUNVideoListCell.h"

#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Discovery/Video/CALayer+ZUNGradient.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The band over the cover's lower edge with its gradient as the lowest
// layer (the play mark and the length lie over it).
std::shared_ptr<UIView> addCoverBand(const std::shared_ptr<UIImageView>& cover,
                                     std::shared_ptr<CAGradientLayer>& gradient) {
    auto band = std::make_shared<UIView>();
    band->setBackgroundColor(UIColor::clearColor());
    cover->addSubview(band);
    ConstraintBuilder::make(band, [&cover](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(cover);
        make.height().equalTo(ZUNStyleSheet::designLength(48));
    });
    gradient = shadowAsInverse(false, band);
    band->layer()->insertSublayer(gradient, 0);
    return band;
}

// The play mark at the cover's lower left corner.
std::shared_ptr<UIImageView> addPlayMark(const std::shared_ptr<UIImageView>& cover) {
    auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("play_video"));
    cover->addSubview(mark);
    ConstraintBuilder::make(mark, [&cover](ConstraintMaker& make) {
        make.leading().equalTo(cover).offset(ZUNStyleSheet::designLength(8));
        make.bottom().equalTo(cover).offset(-ZUNStyleSheet::designLength(8));
    });
    return mark;
}

}  // namespace

CGFloat ZUNVideoListCell::rowHeight() {
    return ZUNStyleSheet::designLength(196);
}

ZUNVideoListCell::ZUNVideoListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    coverImageView_ = std::make_shared<UIImageView>(nullptr);
    coverImageView_->setClipsToBounds(true);
    content->addSubview(coverImageView_);
    ConstraintBuilder::make(coverImageView_, [&content](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(ZUNStyleSheet::designLength(24));
        make.centerY().equalTo(content);
        make.width().equalTo(ZUNStyleSheet::designLength(240));
        make.height().equalTo(ZUNStyleSheet::designLength(148));
    });
    gradientView_ = addCoverBand(coverImageView_, gradientLayer_);

    playIconImageView_ = addPlayMark(coverImageView_);

    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setFont(css->fontOfH6());
    durationLabel_->setTextColor(css->colorOfLighterText());
    durationLabel_->setTextAlignment(NSTextAlignmentRight);
    coverImageView_->addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [this](ConstraintMaker& make) {
        make.trailing().equalTo(coverImageView_).offset(-ZUNStyleSheet::designLength(8));
        make.bottom().equalTo(coverImageView_).offset(-ZUNStyleSheet::designLength(14));
        make.height().equalTo(ZUNStyleSheet::designLength(24));
    });

    officalIconImageView_ = std::make_shared<UIImageView>(nullptr);
    coverImageView_->addSubview(officalIconImageView_);
    ConstraintBuilder::make(officalIconImageView_,
                            [this](ConstraintMaker& make) { make.leading().top().equalTo(coverImageView_); });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfBoldH3());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    titleLabel_->setNumberOfLines(2);
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, &content](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(coverImageView_)).offset(ZUNStyleSheet::designLength(24));
        make.trailing().equalTo(content).offset(-ZUNStyleSheet::designLength(24));
        make.top().equalTo(coverImageView_);
    });

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    viewCountView_->setStyle(1);
    content->addSubview(viewCountView_);
    ConstraintBuilder::make(viewCountView_, [this](ConstraintMaker& make) {
        make.leading().equalTo(titleLabel_);
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(ZUNStyleSheet::scaledLength(16));
    });

    publishDateLabel_ = std::make_shared<UILabel>();
    publishDateLabel_->setFont(css->fontOfH4());
    publishDateLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(publishDateLabel_);
    ConstraintBuilder::make(publishDateLabel_, [this](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(coverImageView_)).offset(ZUNStyleSheet::scaledLength(24));
        make.bottom().equalTo(coverImageView_);
        make.height().equalTo(ZUNStyleSheet::designLength(28) + 1);
    });

    setBackgroundColor(css->colorOfListOrCardBackground());
}

void ZUNVideoListCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    gradientView_->layoutIfNeeded();
    gradientLayer_->setFrame(gradientView_->bounds());
}

ZUNVideoListRecommandCell::ZUNVideoListRecommandCell(CGRect frame) : UICollectionViewCell(frame) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    content->setBackgroundColor(UIColor::clearColor());

    coverImageView_ = std::make_shared<UIImageView>(nullptr);
    coverImageView_->setClipsToBounds(true);
    content->addSubview(coverImageView_);
    ConstraintBuilder::make(coverImageView_, [&content](ConstraintMaker& make) {
        make.leading().top().equalTo(content);
        make.width().equalTo(ZUNStyleSheet::designLength(320));
        make.height().equalTo(ZUNStyleSheet::designLength(180));
    });
    gradientView_ = addCoverBand(coverImageView_, gradientLayer_);

    playIconImageView_ = addPlayMark(coverImageView_);
    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setFont(css->fontOfH6());
    durationLabel_->setTextColor(css->colorOfLighterText());
    coverImageView_->addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [this](ConstraintMaker& make) {
        make.trailing().equalTo(coverImageView_).offset(-ZUNStyleSheet::designLength(8));
        make.bottom().equalTo(coverImageView_).offset(-ZUNStyleSheet::designLength(8));
    });
    officeIconImageView_ = std::make_shared<UIImageView>(nullptr);
    coverImageView_->addSubview(officeIconImageView_);
    ConstraintBuilder::make(officeIconImageView_,
                            [this](ConstraintMaker& make) { make.leading().top().equalTo(coverImageView_); });

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH4());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [this](ConstraintMaker& make) {
        make.leading().trailing().equalTo(coverImageView_);
        make.top().equalTo(ViewAttribute::bottom(coverImageView_)).offset(ZUNStyleSheet::designLength(16));
    });
    watchedLabel_ = std::make_shared<UILabel>();
    watchedLabel_->setFont(css->fontOfH6());
    watchedLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(watchedLabel_);
    ConstraintBuilder::make(watchedLabel_, [this](ConstraintMaker& make) {
        make.leading().trailing().equalTo(coverImageView_);
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(ZUNStyleSheet::designLength(8));
    });

    // The pressed mask, over the content while pressed, where it takes the
    // cover's frame. (It is not also the selected background: one view has
    // one superview, and the cell would take it out of the content.)
    pressedView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    content->addSubview(pressedView_);
    pressedView_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground());
    pressedView_->setHidden(true);
}

void ZUNVideoListRecommandCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    if (highlighted) {
        layoutIfNeeded();
        pressedView_->setFrame(coverImageView_->frame());
        contentView()->bringSubviewToFront(pressedView_);
    }
    pressedView_->setHidden(!highlighted);
}

void ZUNVideoListRecommandCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    gradientView_->layoutIfNeeded();
    gradientLayer_->setFrame(gradientView_->bounds());
}
