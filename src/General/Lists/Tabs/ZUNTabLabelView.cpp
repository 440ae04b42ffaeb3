/*
 * Builds a row of labels, each paired by index with a line view. Setting the titles discards the
 * old views and makes new ones from the stored font and colours, while the style setters store
 * their value and pass it on to views already there, so either may come first. Whatever changes
 * the geometry ends in setupConstraints(), which chains each label to the line before it and each
 * line to its own label.
 */
#include "General/Lists/Tabs/ZUNTabLabelView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTabLabelView::ZUNTabLabelView() : UIView() {}
ZUNTabLabelView::ZUNTabLabelView(CGRect frame) : UIView(frame) {}
ZUNTabLabelView::~ZUNTabLabelView() = default;

void ZUNTabLabelView::setTitles(std::vector<std::string> titles) {
    ZUN_ASSERT_MAIN_THREAD();
    // The old views are detached before the vectors are cleared, as the vectors are what this
    // class finds them by.
    for (auto& label : titleLabels_) label->removeFromSuperview();
    for (auto& line : gapLineViews_) line->removeFromSuperview();
    titleLabels_.clear();
    gapLineViews_.clear();
    titles_ = std::move(titles);
    for (const auto& title : titles_) {
        auto label = std::make_shared<UILabel>();
        if (font_) label->setFont(font_);
        if (fontColor_) label->setTextColor(fontColor_);
        label->setText(title);
        addSubview(label);
        titleLabels_.push_back(label);
        // The last title gets a line too, which keeps both vectors as long as titles_, as
        // setupConstraints() requires.
        auto line = std::make_shared<UIView>();
        line->setBackgroundColor(gapLineColor_);
        addSubview(line);
        gapLineViews_.push_back(line);
    }
    setupConstraints();
}

void ZUNTabLabelView::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    font_ = std::move(font);
    for (auto& label : titleLabels_) label->setFont(font_);
    // The font's point size sets the height of the lines, so the constraints depend on it; a
    // colour change needs no such call.
    setupConstraints();
}

void ZUNTabLabelView::setFontColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    fontColor_ = std::move(color);
    for (auto& label : titleLabels_) label->setTextColor(fontColor_);
}

void ZUNTabLabelView::setGapLineColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    gapLineColor_ = std::move(color);
    for (auto& line : gapLineViews_) line->setBackgroundColor(gapLineColor_);
}

void ZUNTabLabelView::setGapBetweenTitles(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    gapBetweenTitles_ = gap;
    setupConstraints();
}

void ZUNTabLabelView::setGapFromLeading(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    gapFromLeading_ = gap;
    setupConstraints();
}

void ZUNTabLabelView::setGapToTrailing(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    gapToTrailing_ = gap;
    setupConstraints();
}

void ZUNTabLabelView::setGapLineWidth(double width) {
    ZUN_ASSERT_MAIN_THREAD();
    gapLineWidth_ = width;
    setupConstraints();
}

// Re-made, not added to, so changing a gap never leaves the old constraints
// fighting the new ones.
void ZUNTabLabelView::setupConstraints() {
    if (titles_.size() != titleLabels_.size() || titles_.size() != gapLineViews_.size()) return;
    // Until a font is set the lines have a height of 0 and do not show.
    const double lineHeight = font_ ? font_->pointSize() : 0;
    for (size_t i = 0; i < titleLabels_.size(); ++i) {
        const bool last = i + 1 == titleLabels_.size();
        ConstraintBuilder::remake(titleLabels_[i], [&](ConstraintMaker& make) {
            if (i == 0) {
                make.leading().equalTo(ViewAttribute::leading(this)).offset(gapFromLeading_);
            } else {
                // Measured from the line's leading edge, so the line's width adds nothing to the
                // gap. With a gap of 20, a title ending at 50 puts the line at 60 and the next
                // title at 70.
                make.leading().equalTo(ViewAttribute::leading(gapLineViews_[i - 1])).offset(gapBetweenTitles_ * 0.5);
            }
            make.centerY().equalTo(this);
            // Pinning the last title closes the chain from edge to edge. A single title is both
            // first and last and gets both pins.
            if (last) make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-gapToTrailing_);
        });
        if (last) {
            // No title follows, so this line takes no part in the chain.
            ConstraintBuilder::uninstall(gapLineViews_[i]);
            continue;
        }
        ConstraintBuilder::remake(gapLineViews_[i], [&](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(titleLabels_[i])).offset(gapBetweenTitles_ * 0.5);
            make.width().equalTo(gapLineWidth_);
            make.height().equalTo(lineHeight);
            make.centerY().equalTo(this);
        });
    }
}
