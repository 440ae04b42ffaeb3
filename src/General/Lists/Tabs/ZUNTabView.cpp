/*
 * Arranges item views in a row with separator lines between them, and provides an item made of an
 * icon and a title. Setters that affect the geometry only store a value and mark the constraints
 * as out of date; updateConstraints() later reads the stored values. In the row, items and
 * separators are paired by index, and each item after the first is placed from the separator
 * before it. An item places its title from its icon in the same way.
 */
#include "General/Lists/Tabs/ZUNTabView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTabView::ZUNTabView() : UIView() {}
ZUNTabView::ZUNTabView(CGRect frame) : UIView(frame) {}
ZUNTabView::~ZUNTabView() = default;

// Detaches only the items and lines tracked here. tabItems_ keeps its old entries, which
// setTabItems() replaces straight afterwards.
void ZUNTabView::removeAllSubviews() {
    for (auto& item : tabItems_) item->removeFromSuperview();
    for (auto& line : seperatorViews_) line->removeFromSuperview();
    seperatorViews_.clear();
}

void ZUNTabView::setTabItems(std::vector<std::shared_ptr<UIView>> items) {
    ZUN_ASSERT_MAIN_THREAD();
    // Must run before the assignment below, because it finds the old items through tabItems_.
    removeAllSubviews();
    tabItems_ = std::move(items);
    for (auto& item : tabItems_) {
        addSubview(item);
        // Every item gets a line, even the last, since updateConstraints() reads
        // seperatorViews_[i] for each item.
        auto line = createSeperatorView();
        line->setHidden(true);
        seperatorViews_.push_back(line);
        addSubview(line);
    }
    for (size_t i = 0; i + 1 < seperatorViews_.size(); ++i) seperatorViews_[i]->setHidden(false);
    setNeedsUpdateConstraints();
}

std::shared_ptr<UIView> ZUNTabView::createSeperatorView() const {
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The height is 10 points on a screen 360 points wide (360 / 720 * 20). It is only a starting
    // size, as updateConstraints() ties the line's top and bottom to its item.
    auto line = std::make_shared<UIView>(
        CGRectMake(0, 0, ZUNStyleSheet::currentStyleSheet()->lengthOf1px(), screenWidth / 720 * 20));
    // Without a colour the line keeps the view's own background until setSeperatorColor() reaches
    // it.
    if (seperatorColor_) line->setBackgroundColor(seperatorColor_);
    return line;
}

void ZUNTabView::setSeperatorColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    seperatorColor_ = std::move(color);
    for (auto& line : seperatorViews_) line->setBackgroundColor(seperatorColor_);
}

void ZUNTabView::setLeadingGap(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    leadingGap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNTabView::setTrailingGap(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    trailingGap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNTabView::setBetweenGap(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    betweenGap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNTabView::updateConstraints() {
    // 3.5 points on a screen 360 points wide.
    const CGFloat inset = UIScreen::mainScreen()->bounds().size.width / 720 * 7;
    const CGFloat hairline = ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
    for (size_t i = 0; i < tabItems_.size(); ++i) {
        const auto& item = tabItems_[i];
        const bool last = i + 1 == tabItems_.size();
        ConstraintBuilder::update(item, [&](ConstraintMaker& make) {
            if (i == 0) {
                make.leading().equalTo(ViewAttribute::leading(this)).offset(leadingGap_);
            } else {
                // Counted from the line's leading edge: with a gap of 10, an item ending at 50
                // puts the line at 60 and the next item at 70, whatever the line's width.
                make.leading().equalTo(ViewAttribute::leading(seperatorViews_[i - 1])).offset(betweenGap_);
            }
            make.top().equalTo(ViewAttribute::top(this)).offset(inset);
            make.bottom().equalTo(ViewAttribute::bottom(this)).offset(-inset);
            if (last) make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-trailingGap_);
        });
        // The hidden last line is constrained as well, but no item is placed from it, so it does
        // not push the row's trailing edge.
        ConstraintBuilder::update(seperatorViews_[i], [&](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(item)).offset(betweenGap_);
            make.top().equalTo(ViewAttribute::top(item));
            make.bottom().equalTo(ViewAttribute::bottom(item));
            make.width().equalTo(hairline);
        });
    }
    // UIKit expects the base call as the final step of this override.
    UIView::updateConstraints();
}

ZUNTabItemView::ZUNTabItemView(std::shared_ptr<UIImage> icon, std::optional<std::string> title) : UIView(CGRectZero) {
    // Both subviews must exist before the setters below run, since these use them without a null
    // check.
    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(iconImageView_);
    titleLabel_ = std::make_shared<UILabel>();
    addSubview(titleLabel_);
    setIcon(std::move(icon));
    setTitle(std::move(title));
    setGap(ZUNStyleSheet::currentStyleSheet()->lengthOfVerticalSpacing4());
}

ZUNTabItemView::~ZUNTabItemView() = default;

std::shared_ptr<ZUNTabItemView> ZUNTabItemView::createWithIcon(std::shared_ptr<UIImage> icon,
                                                               std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNTabItemView>(std::move(icon), std::move(title));
}

void ZUNTabItemView::setIcon(std::shared_ptr<UIImage> icon) {
    ZUN_ASSERT_MAIN_THREAD();
    icon_ = std::move(icon);
    iconImageView_->setImage(icon_);
    setNeedsUpdateConstraints();
}

void ZUNTabItemView::setTitle(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsUpdateConstraints();
}

void ZUNTabItemView::setTitleFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setFont(std::move(font));
}

void ZUNTabItemView::setTitleColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setTextColor(std::move(color));
}

void ZUNTabItemView::setGap(double gap) {
    ZUN_ASSERT_MAIN_THREAD();
    gap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNTabItemView::updateConstraints() {
    ConstraintBuilder::update(iconImageView_, [&](ConstraintMaker& make) {
        make.top().bottom().leading().equalTo(this);
        make.width().lessThanOrEqualTo(ViewAttribute::width(this));
    });
    // An empty string counts as no title. With a gap of 4, a real title starts 4 points after the
    // icon, while a missing or empty one starts right at its edge.
    const bool hasTitle = title_ && !title_->empty();
    ConstraintBuilder::update(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(hasTitle ? gap_ : 0);
        // Low priority lets these two give way when the label's own height differs from the
        // item's; centerY then still keeps the text in the middle.
        make.top().bottom().equalTo(this).priorityLow();
        make.centerY().equalTo(this);
        make.trailing().equalTo(this);
        make.width().lessThanOrEqualTo(ViewAttribute::width(this));
    });
    // Applies with or without a title, so a larger gap can widen an item that shows only an icon.
    ConstraintBuilder::update(this, [&](ConstraintMaker& make) { make.width().greaterThanOrEqualTo(gap_); });
    UIView::updateConstraints();
}
