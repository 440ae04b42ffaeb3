#include "SDKs/CorvaneShare/CorvaneGridView.h"

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

constexpr const char* kCorvaneGridRowIdentifier = "CorvaneGridViewRow";
constexpr CGFloat kCorvaneGridDefaultSide = 80;

}  // namespace

// --- CorvaneGridViewCell ---

CorvaneGridViewCell::CorvaneGridViewCell(PassKey<CorvaneGridViewCell>, int style) : UIView(CGRectZero), style_(style) {
    const UIViewAutoresizing fill = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    backgroundView_ = std::make_shared<UIView>(bounds());
    backgroundView_->setAutoresizingMask(fill);
    backgroundView_->setUserInteractionEnabled(false);
    addSubview(backgroundView_);

    touchBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    touchBtn_->setFrame(bounds());
    touchBtn_->setAutoresizingMask(fill);
    addSubview(touchBtn_);

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    iconImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);

    if (style_ == 1) {
        label_ = std::make_shared<UILabel>();
        label_->setFont(UIFont::systemFontOfSize(12));
        label_->setTextAlignment(NSTextAlignmentCenter);
        label_->setBackgroundColor(UIColor::clearColor());
        label_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
        titleHeight = 12;
        addSubview(label_);
    }
    // Above the button but deaf to touches, so presses reach the button.
    iconImageView_->setFrame(bounds());
    iconImageView_->setUserInteractionEnabled(false);
    addSubview(iconImageView_);
}

std::shared_ptr<CorvaneGridViewCell> CorvaneGridViewCell::initWithCellStyle(int style) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::make_shared<CorvaneGridViewCell>(PassKey<CorvaneGridViewCell>(), style);
    std::weak_ptr<CorvaneGridViewCell> weakCell = cell;
    cell->touchBtn_->addTarget(cell, bindWeak(weakCell, &CorvaneGridViewCell::onPressedTouchBtn),
                               UIControlEventTouchUpInside, "onPressedTouchBtn");
    cell->highlightObservation_ =
        cell->touchBtn_->addObserver(std::weak_ptr<const void>(cell), "highlighted", NSKeyValueObservingOptionNew,
                                     [weakCell](const PlatformObservedChange& change) {
                                         auto strong = weakCell.lock();
                                         const bool* highlighted = change.newAs<bool>();
                                         if (strong && highlighted)
                                             strong->iconImageView_->setHighlighted(*highlighted);
                                     });
    return cell;
}

CorvaneGridViewCell::~CorvaneGridViewCell() {
    // The button may outlive the cell (someone else may hold it): end the
    // watch now rather than leave a dead observation on it.
    if (touchBtn_ && highlightObservation_) touchBtn_->removeObserver(highlightObservation_);
}

void CorvaneGridViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        addSubview(selectedBackgroundView_);
        sendSubviewToBack(selectedBackgroundView_);
    }
}

void CorvaneGridViewCell::onPressedTouchBtn() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) d->cellSelected(self<CorvaneGridViewCell>());
}

void CorvaneGridViewCell::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(b);
        // Reordering asks for layout again: only when it is not at the back.
        if (subviews().front() != backgroundView_) sendSubviewToBack(backgroundView_);
    }
    if (!iconImageView_) return;
    const CGFloat w = b.size.width, h = b.size.height;
    if (style_ == 1) {
        if (label_) label_->setFrame(CGRectMake(0, h - titleHeight, w, titleHeight));
        const CGFloat side = h - titleHeight - 4;
        iconImageView_->setFrame(CGRectMake((w - side) / 2, 0, side, side));
    } else {
        iconImageView_->setFrame(b);
    }
}

// --- CorvaneGridViewRow ---

CorvaneGridViewRow::CorvaneGridViewRow(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::clearColor());
}

// --- CorvaneGridView ---

CorvaneGridView::CorvaneGridView(PassKey<CorvaneGridView>, CGRect frame) : UITableView(frame, UITableViewStylePlain) {}

std::shared_ptr<CorvaneGridView> CorvaneGridView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto grid = std::make_shared<CorvaneGridView>(PassKey<CorvaneGridView>(), frame);
    grid->initTableViewPropety();
    return grid;
}

void CorvaneGridView::initTableViewPropety() {
    auto me = self<CorvaneGridView>();
    setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    setDataSource(std::static_pointer_cast<UITableViewDataSource>(me));
    setSeparatorStyle(0);  // none
    numOfColumns = 4;
}

std::shared_ptr<CorvaneGridViewCell> CorvaneGridView::dequeueReusableCell() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::exchange(reusableCell_, nullptr);
}

std::shared_ptr<CorvaneGridViewCell> CorvaneGridView::getGridViewCellWithGridIndex(
    const CorvaneGridViewIndex& index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index.rowIndex < 0 || index.rowIndex >= numOfRows || index.columnIndex < 0) return nullptr;
    const auto row = cellForRowAtIndexPath(NSIndexPath{0, index.rowIndex});
    if (!row) return nullptr;
    const auto& views = row->contentView()->subviews();
    if (static_cast<size_t>(index.columnIndex) >= views.size()) return nullptr;
    return std::dynamic_pointer_cast<CorvaneGridViewCell>(views[static_cast<size_t>(index.columnIndex)]);
}

void CorvaneGridView::selectGridViewCellAtGridIndex(const CorvaneGridViewIndex& index) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedIndex_ = CorvaneGridViewIndex::gridViewIndexWithRow(index.rowIndex, index.columnIndex);
    if (auto cell = getGridViewCellWithGridIndex(index)) cell->setBSelected(true);
}

void CorvaneGridView::deselectGridViewCellAtGridIndex(const CorvaneGridViewIndex& index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto cell = getGridViewCellWithGridIndex(index)) cell->setBSelected(false);
}

NSInteger CorvaneGridView::numberOfRowsInSection(UITableView&, NSInteger) {
    auto d = gridViewDelegate();
    if (!d) return 0;
    const NSInteger cells = std::max<NSInteger>(0, d->numberOfCellsOfGridView(*this));
    const CGFloat width = bounds().size.width;
    CGFloat sum = 0;
    for (NSInteger i = 0; i < numOfColumns; ++i) {
        sum += d->widthForColumnAt(*this, i);
        if (sum > width) {
            numOfColumns = i == 0 ? 1 : i;
            break;
        }
    }
    if (numOfColumns < 1) numOfColumns = 1;
    numOfRows = cells / numOfColumns + (cells % numOfColumns ? 1 : 0);
    return numOfRows;
}

CGFloat CorvaneGridView::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto d = gridViewDelegate();
    if (!d) return kCorvaneGridDefaultSide;
    if (const auto height = d->heightForRowAt(*this, indexPath.row))
        return *height + d->spaceForRowAt(*this, indexPath.row);
    return kCorvaneGridDefaultSide;
}

std::shared_ptr<UITableViewCell> CorvaneGridView::cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto row = dequeueReusableCellWithIdentifier(kCorvaneGridRowIdentifier);
    if (!row) row = std::make_shared<CorvaneGridViewRow>(UITableViewCellStyleDefault, kCorvaneGridRowIdentifier);
    auto d = gridViewDelegate();
    if (!d) return row;

    const NSInteger r = indexPath.row;
    const NSInteger cells = d->numberOfCellsOfGridView(*this);
    const CGFloat height = d->heightForRowAt(*this, r).value_or(kCorvaneGridDefaultSide);
    const CGFloat top = d->spaceForRowAt(*this, r);
    std::vector<CGFloat> widths;
    CGFloat widthSum = 0;
    for (NSInteger c = 0; c < numOfColumns; ++c) {
        widths.push_back(d->widthForColumnAt(*this, c));
        widthSum += widths.back();
    }
    const CGFloat gap = std::max<CGFloat>(0, (bounds().size.width - widthSum) / static_cast<CGFloat>(numOfColumns + 1));

    const auto& content = row->contentView();
    CGFloat x = 0;
    for (NSInteger c = 0; c < numOfColumns; ++c) {
        const auto views = content->subviews();  // a copy: the delegate may move views
        const size_t k = views.size();
        const size_t column = static_cast<size_t>(c);
        if (c + r * numOfColumns < cells) {
            reusableCell_ = column < k ? std::dynamic_pointer_cast<CorvaneGridViewCell>(views[column]) : nullptr;
            const CorvaneGridViewIndex index(r, c);
            auto cell = d->cellForGridIndex(*this, index);
            if (!cell) continue;
            if (cell->superview() != content) content->addSubview(cell);
            cell->setHidden(false);
            cell->gridIndex = CorvaneGridViewIndex::gridViewIndexWithRow(r, c);
            cell->setDelegate(std::static_pointer_cast<CorvaneGridViewCellDelegate>(self<CorvaneGridView>()));
            cell->setBSelected(index.isEqualIndex(selectedIndex_));
            if (const auto titleHeight = d->titleHeightForCellGridIndex(*this, index)) cell->titleHeight = *titleHeight;
            cell->setFrame(CGRectMake(x + gap, top, widths[column], height));
            cell->layoutIfNeeded();
            x += widths[column] + gap;
        } else if (column < k) {
            views[column]->setHidden(true);
        }
    }
    reusableCell_.reset();
    return row;
}

void CorvaneGridView::cellSelected(const std::shared_ptr<CorvaneGridViewCell>& cell) {
    if (!cell) return;
    const NSInteger row = cell->gridIndex ? cell->gridIndex->rowIndex : 0;
    const NSInteger column = cell->gridIndex ? cell->gridIndex->columnIndex : 0;
    const NSInteger selectedRow = selectedIndex_ ? selectedIndex_->rowIndex : 0;
    const NSInteger selectedColumn = selectedIndex_ ? selectedIndex_->columnIndex : 0;
    if (row != selectedRow || column != selectedColumn) {
        if (selectedIndex_) deselectGridViewCellAtGridIndex(*selectedIndex_);
        selectedIndex_ = CorvaneGridViewIndex::gridViewIndexWithRow(row, column);
    }
    if (auto d = gridViewDelegate()) d->didSelectCell(*this, cell);
}
