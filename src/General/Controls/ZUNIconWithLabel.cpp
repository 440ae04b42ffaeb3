/*
 * Places an image view at the leading edge, centred vertically, and a label that starts after the
 * gap and runs to the trailing edge at full height. Both constructors run setup(), which makes the
 * two subviews and their constraints. A later gap change marks the constraints as out of date, and
 * updateConstraints() then applies the stored value.
 */
#include "General/Controls/ZUNIconWithLabel.h"

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNIconWithLabel::ZUNIconWithLabel() {
    setup();
}

ZUNIconWithLabel::ZUNIconWithLabel(CGRect frame) : UIView(frame) {
    setup();
}

void ZUNIconWithLabel::setup() {
    iconImageView_ = std::make_shared<UIImageView>();
    addSubview(iconImageView_);
    descLabel_ = std::make_shared<UILabel>();
    addSubview(descLabel_);
    ConstraintBuilder::make(iconImageView_, [this](ConstraintMaker& make) {
        make.leading().equalTo(this);
        make.centerY().equalTo(this);
    });
    UIView* icon = iconImageView_.get();
    ConstraintBuilder::make(descLabel_, [this, icon](ConstraintMaker& make) {
        make.top().bottom().trailing().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(gap_);
    });
}

void ZUNIconWithLabel::setIcon(std::shared_ptr<UIImage> icon) {
    icon_ = std::move(icon);
    iconImageView_->setImage(icon_);
}

void ZUNIconWithLabel::setGap(double gap) {
    gap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNIconWithLabel::updateConstraints() {
    UIView* icon = iconImageView_.get();
    const double gap = gap_;
    // Aims at the same leading constraint that setup() made for the label, so its top, bottom and
    // trailing ones stay as they are.
    ConstraintBuilder::update(descLabel_, [icon, gap](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(gap);
    });
    UIView::updateConstraints();
}
