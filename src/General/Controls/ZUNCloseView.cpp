#include "General/Controls/ZUNCloseView.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNCloseView::ZUNCloseView() {
    setupSubviews();
}

ZUNCloseView::ZUNCloseView(CGRect frame) : UIView(frame) {
    setupSubviews();
}

void ZUNCloseView::setupSubviews() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    contentView_ = std::make_shared<UIView>();
    contentView_->setBackgroundColor(sheet->colorOfBackground());
    cornerRadiusOfContentView_ = sheet->defaultCornerRadius();
    contentView_->layer()->setCornerRadius(cornerRadiusOfContentView_);
    contentView_->setClipsToBounds(true);
    addSubview(contentView_);
    ConstraintBuilder::make(contentView_,
                            [this](ConstraintMaker& make) { make.leading().top().trailing().equalTo(this); });

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    closeButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    zun_addTransitionToNormalStateBehavior(*closeButton_);
    addSubview(closeButton_);
    const CGSize buttonSize = sheet->minimumButtonArea();
    UIView* panel = contentView_.get();
    ConstraintBuilder::make(closeButton_, [this, buttonSize, panel](ConstraintMaker& make) {
        make.bottom().centerX().equalTo(this);
        make.size().equalTo(buttonSize);
        make.top().equalTo(ViewAttribute::bottom(panel)).offset(gap_);
    });
}

void ZUNCloseView::setGapBetweenContentViewAndCloseButton(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    gap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNCloseView::setCornerRadiusOfContentView(double radius) {
    ZUN_ASSERT_MAIN_THREAD();
    cornerRadiusOfContentView_ = radius;
    contentView_->layer()->setCornerRadius(radius);
}

void ZUNCloseView::updateConstraints() {
    UIView* panel = contentView_.get();
    const double gap = gap_;
    ConstraintBuilder::update(closeButton_, [panel, gap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(panel)).offset(gap);
    });
    UIView::updateConstraints();
}
