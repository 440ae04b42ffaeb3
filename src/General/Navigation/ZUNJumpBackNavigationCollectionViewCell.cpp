#include "General/Navigation/ZUNJumpBackNavigationCollectionViewCell.h"

#include <cmath>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNJumpBackNavigationCollectionViewCell::ZUNJumpBackNavigationCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

void ZUNJumpBackNavigationCollectionViewCell::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto content = contentView();

    imageView_ = std::make_shared<UIImageView>();
    imageView_->setBackgroundColor(UIColor::colorWithRed(0.15, 0.15, 0.15, 1));
    content->addSubview(imageView_);
    const double aspect = screen.width > 0 ? screen.height / screen.width : 1;
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.center().equalTo(content);
        make.width().equalTo(content);
        make.height().equalTo(ViewAttribute::width(content)).multipliedBy(aspect);
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH2());
    titleLabel_->setTextColor(css->colorOfLighterText());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.5);
    content->addSubview(titleLabel_);
    auto image = imageView_;
    const double gap = std::round(screen.width * 60 / 720);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(content);
        make.bottom().equalTo(ViewAttribute::top(image)).offset(-gap);
    });

    activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    content->addSubview(activityIndicatorView_);
    ConstraintBuilder::make(activityIndicatorView_, [&](ConstraintMaker& make) { make.center().equalTo(content); });

    maskView_ = std::make_shared<UIView>();
    maskView_->setBackgroundColor(UIColor::blackColor());
    maskView_->setAlpha(0);
    content->addSubview(maskView_);
    ConstraintBuilder::make(maskView_, [&](ConstraintMaker& make) { make.edges().equalTo(image); });

    highlightedView_ = std::make_shared<UIView>();
    highlightedView_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground());
    highlightedView_->setHidden(true);
    content->addSubview(highlightedView_);
    ConstraintBuilder::make(highlightedView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });

    layer()->setAllowsEdgeAntialiasing(true);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    setImage(nullptr);
}

std::shared_ptr<UIImage> ZUNJumpBackNavigationCollectionViewCell::image() const {
    return imageView_->image();
}

void ZUNJumpBackNavigationCollectionViewCell::setImage(const std::shared_ptr<UIImage>& image) {
    if (image)
        activityIndicatorView_->stopAnimating();
    else
        activityIndicatorView_->startAnimating();
    imageView_->setImage(image);
}

void ZUNJumpBackNavigationCollectionViewCell::setImage(const std::shared_ptr<UIImage>& image, bool animated) {
    setImage(image);
    if (!animated) return;
    auto fade = CATransition::animation();
    fade->type = kCATransitionFade;
    fade->duration = 0.25;
    imageView_->layer()->addAnimation(fade);
}

std::optional<std::string> ZUNJumpBackNavigationCollectionViewCell::title() const {
    return titleLabel_->text();
}

void ZUNJumpBackNavigationCollectionViewCell::setTitle(const std::optional<std::string>& title) {
    titleLabel_->setText(title);
}

void ZUNJumpBackNavigationCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNJumpBackNavigationCollectionViewCell::applyLayoutAttributes(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
    UICollectionViewCell::applyLayoutAttributes(attributes);
    setAlpha(1);
    maskView_->setAlpha(1 - attributes->alpha());
}
