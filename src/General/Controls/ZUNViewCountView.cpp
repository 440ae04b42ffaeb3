/*
 * Joins an icon and a label with constraints and keeps their colour and the view's visibility in
 * step with its settings. setColor and setStyle both end in updateColorForLabelAndIcon, while
 * setViewCount and setAutomaticallyHideWhenNoView both decide visibility from the count.
 */
#include "General/Controls/ZUNViewCountView.h"

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNViewCountView::ZUNViewCountView() {
    createComponents();
}

ZUNViewCountView::ZUNViewCountView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNViewCountView::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    iconImageView_ = std::make_shared<UIImageView>();
    addSubview(iconImageView_);
    countLabel_ = std::make_shared<UILabel>();
    countLabel_->setFont(sheet->fontOfH4());
    countLabel_->setTextColor(sheet->colorOfLighterText());
    addSubview(countLabel_);
    // The label is pinned to the trailing, top and bottom edges, and the icon below closes the
    // chain to the leading edge, so the content sets the view's width.
    ConstraintBuilder::make(countLabel_,
                            [this](ConstraintMaker& make) { make.trailing().top().bottom().equalTo(this); });
    UIView* label = countLabel_.get();
    const CGFloat margin = sheet->viewCountViewInnerMargin();
    const CGSize size = sheet->viewCountViewSize();
    // The label's line gives the view its height (a font's line is taller
    // than the eye); the eye is centred on it and keeps inside it unless
    // something holds the view lower than the eye (a line not laid out yet,
    // at zero height): then it sticks out rather than conflict.
    ConstraintBuilder::make(iconImageView_, [this, label, margin, size](ConstraintMaker& make) {
        make.leading().centerY().equalTo(this);
        make.top().greaterThanOrEqualTo(this).priority(999);
        // The negative offset ends the icon margin points before the label starts.
        make.trailing().equalTo(ViewAttribute::leading(label)).offset(-margin);
        make.size().equalTo(size);
    });
    setStyle(0);
    auto eye = UIImage::imageNamed("ic_list_view_white");
    // Template rendering drops the image's own colours, so the tint set in
    // updateColorForLabelAndIcon paints it.
    iconImageView_->setImage(eye ? eye->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    setAutomaticallyHideWhenNoView(true);
    setViewCount(0);
}

void ZUNViewCountView::setViewCount(std::uint64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    viewCount_ = count;
    countLabel_->setText(zun_displayStringAsCount(static_cast<std::int64_t>(count)));
    // With automatic hiding on, each new count overrides a visibility set by hand: 0 hides the
    // view and 5 shows it. With it off, visibility is left to the caller.
    if (automaticallyHideWhenNoView_) setHidden(count == 0);
}

void ZUNViewCountView::setColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    color_ = std::move(color);
    updateColorForLabelAndIcon();
}

void ZUNViewCountView::setStyle(long style) {
    ZUN_ASSERT_MAIN_THREAD();
    style_ = style;
    updateColorForLabelAndIcon();
}

void ZUNViewCountView::setAutomaticallyHideWhenNoView(bool hide) {
    ZUN_ASSERT_MAIN_THREAD();
    automaticallyHideWhenNoView_ = hide;
    // Switching this off doesn't show a view that is already hidden.
    if (hide) setHidden(viewCount_ == 0);
}

// In this view's coordinates, and current only after a layout pass.
CGRect ZUNViewCountView::labelRect() const {
    ZUN_ASSERT_MAIN_THREAD();
    return countLabel_->frame();
}

void ZUNViewCountView::updateColorForLabelAndIcon() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    // A null color_ falls back to the style, so setColor(nullptr) undoes an override.
    const auto color = color_ ? color_ : (style_ == 1 ? sheet->colorOfDarkText() : sheet->colorOfLightText());
    countLabel_->setTextColor(color);
    iconImageView_->setTintColor(color);
}
