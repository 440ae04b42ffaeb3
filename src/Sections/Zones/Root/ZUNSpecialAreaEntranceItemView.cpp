#include "Sections/Zones/Root/ZUNSpecialAreaEntranceItemView.h"

#include <any>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNSpecialAreaEntranceItemView::ZUNSpecialAreaEntranceItemView(CGRect frame) : UIView(frame) {
    setupSubviews();
}

ZUNSpecialAreaEntranceItemView::~ZUNSpecialAreaEntranceItemView() {
    if (button_ && highlightObservation_) button_->removeObserver(highlightObservation_);
}

void ZUNSpecialAreaEntranceItemView::setupSubviews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    layer()->setCornerRadius(css->lengthOfVerticalSpacing4());
    setClipsToBounds(true);

    button_ = std::make_shared<UIButton>();
    zun_addTransitionToNormalStateBehavior(*button_);
    addSubview(button_);
    ConstraintBuilder::make(button_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setFont(css->fontOfH3());
    titleLabel_->setTextColor(css->colorOfLighterText());
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [this, &css](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(css->lengthOfHorizontalSpacing1());
        make.centerY().equalTo(this);
    });

    rightIconImageView_ = std::make_shared<UIImageView>();
    rightIconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(rightIconImageView_);
    const CGSize iconSize = css->specialAreaEntranceItemIconSize();
    ConstraintBuilder::make(rightIconImageView_, [this, iconSize](ConstraintMaker& make) {
        make.trailing().bottom().equalTo(this);
        make.size().equalTo(iconSize);
    });

    // The button is this tile's own subview: the observation ends with the tile.
    highlightObservation_ = button_->addObserver("highlighted", NSKeyValueObservingOptionNew,
                                                 [this](const PlatformObservedChange&) { updateTitleColor(); });
}

void ZUNSpecialAreaEntranceItemView::updateTitleColor() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    titleLabel_->setTextColor(button_->isHighlighted() ? css->colorOfLessLightText() : css->colorOfLighterText());
}

void ZUNSpecialAreaEntranceItemView::setTitle(const std::optional<std::string>& title) {
    ZUN_ASSERT_MAIN_THREAD();
    title_ = title;
    titleLabel_->setText(title);
}

void ZUNSpecialAreaEntranceItemView::setBgColor(const std::shared_ptr<UIColor>& color) {
    ZUN_ASSERT_MAIN_THREAD();
    bgColor_ = color;
    button_->setBackgroundImage(color ? imageWithColor(*color, CGSize{1, 1}) : nullptr, UIControlStateNormal);
}

void ZUNSpecialAreaEntranceItemView::setRightIconURL(const std::optional<NSURL>& url) {
    ZUN_ASSERT_MAIN_THREAD();
    rightIconURL_ = url;
    zun_setImageWithURL(rightIconImageView_, url, nullptr, nullptr);
}
