/*
 * Builds three kinds of hero tile: a header view filling the cell, the same with a close button,
 * and the same with a level badge. Each constructor runs its own class's createComponents after
 * the base constructor has finished, so a subclass adds its parts to a cell that already has its
 * header view. The hero itself is held by the header view, and two flags decide whether the cell's
 * highlight and selection are passed on to it.
 */
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewCell.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNRoleHeroItem.h"
#include "Support/Layout/ConstraintBuilder.h"

// ---- ZUNKDLWHeroCollectionViewCell ----

ZUNKDLWHeroCollectionViewCell::ZUNKDLWHeroCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    // createComponents is private and not virtual, so this runs the base version only; each
    // subclass constructor calls its own.
    createComponents();
}

ZUNKDLWHeroCollectionViewCell::~ZUNKDLWHeroCollectionViewCell() = default;

void ZUNKDLWHeroCollectionViewCell::createComponents() {
    showHighlightedState_ = true;
    showSelectedState_ = false;
    // The 100 × 100 frame is only a starting size; the constraints set below stretch the header to
    // the content view.
    headerView_ = ZUNKDLWHeroHeaderView::initWithFrame(CGRectMake(0, 0, 100, 100));
    headerView_->setUserInteractionEnabled(false);
    contentView()->addSubview(headerView_);
    pinHeaderViewToContentView();
    layer()->setShouldRasterize(true);
    // A rasterised layer is drawn at scale 1 by default, which would blur the tile on denser
    // screens.
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNKDLWHeroCollectionViewCell::pinHeaderViewToContentView() {
    // Remaking drops the header's earlier constraints, so a repeated call does not pile up
    // duplicates.
    ConstraintBuilder::remake(headerView_, [this](ConstraintMaker& make) { make.edges().equalTo(contentView()); });
}

std::shared_ptr<ZUNKDLWHeroModel> ZUNKDLWHeroCollectionViewCell::heroModel() const {
    return headerView_->heroModel();
}

void ZUNKDLWHeroCollectionViewCell::setHeroModel(std::shared_ptr<ZUNKDLWHeroModel> heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    // The header draws at its final size.
    layoutIfNeeded();
    headerView_->setHeroModel(std::move(heroModel));
}

void ZUNKDLWHeroCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    // The flag gates only the forwarding; the cell's own highlighted state is updated either way.
    // Changing the flag later does not revise what the header was last told.
    if (showHighlightedState_) headerView_->setHighlighted(highlighted);
}

void ZUNKDLWHeroCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    if (showSelectedState_) headerView_->setSelected(selected);
}

// ---- ZUNKDLWHeroCollectionViewClosableCell ----

ZUNKDLWHeroCollectionViewClosableCell::ZUNKDLWHeroCollectionViewClosableCell(CGRect frame)
    : ZUNKDLWHeroCollectionViewCell(frame) {
    createComponents();
}

void ZUNKDLWHeroCollectionViewClosableCell::createComponents() {
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    closeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    applySolidStyleWithBackgroundImage(*closeButton_, UIImage::imageNamed("hero_close"));
    contentView()->addSubview(closeButton_);
    const CGFloat side = css->heroClosableCellButtonSize();
    const CGFloat margin = css->heroClosableCellButtonMargin();
    ConstraintBuilder::make(closeButton_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(side);
        // Offsets run right and down, so the right edge needs a negative one to move inwards: a
        // margin of 4 puts the button 4 points in from the right and 4 down from the top.
        make.right().equalTo(contentView()).offset(-margin);
        make.top().equalTo(contentView()).offset(margin);
    });
    pinHeaderViewToContentView();
    // The button lives and dies with the cell.
    closeButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            // closeBlock is read at the moment of the touch, so a reused cell can be given a new
            // block without adding another target. Without a block the touch does nothing.
            if (closeBlock) closeBlock();
        },
        UIControlEventTouchUpInside);
}

// ---- ZUNActiveHeroCollectionViewCell ----

ZUNActiveHeroCollectionViewCell::ZUNActiveHeroCollectionViewCell(CGRect frame) : ZUNKDLWHeroCollectionViewCell(frame) {
    createComponents();
}

void ZUNActiveHeroCollectionViewCell::createComponents() {
    levelButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    levelButton_->setBackgroundImage(UIImage::imageNamed("hero_level_bg"), UIControlStateNormal);
    // The button serves only as a label; with its interaction off, taps on the badge still reach
    // the cell.
    levelButton_->setUserInteractionEnabled(false);
    levelButton_->setFrame(CGRectMake(0, 0, 34, 14));
    levelButton_->setClipsToBounds(true);
    levelButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    levelButton_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    levelButton_->setBackgroundColor(UIColor::clearColor());
    levelButton_->setTitleEdgeInsets(UIEdgeInsetsMake(2, 0, 0, 0));
    addSubview(levelButton_);
    ConstraintBuilder::make(levelButton_, [this](ConstraintMaker& make) {
        make.width().equalTo(35);
        make.height().equalTo(13);
        make.left().equalTo(this);
        make.top().equalTo(this).offset(12);
    });
    // Must follow the base constructor, which switches this flag on.
    setShowHighlightedState(false);
}

// Touches only the badge; the hero of the tile is set separately through setHeroModel.
void ZUNActiveHeroCollectionViewCell::updateCellInfoForItem(const std::shared_ptr<ZUNRoleHeroItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!item) return;
    const auto level = item->levelValue();
    if (!level) {
        // A reused cell may still carry the level of an earlier item. Both kinds of title are
        // cleared, because a button shows its attributed title in preference to the plain one.
        levelButton_->setAttributedTitle(nullptr, UIControlStateNormal);
        levelButton_->setTitle(std::nullopt, UIControlStateNormal);
        return;
    }
    const std::string prefix = "Lv";
    const std::string digits = std::to_string(*level);
    auto title = std::make_shared<NSMutableAttributedString>(
        NSAttributedString(prefix + digits, {{NSFontAttributeName, UIFont::systemFontOfSize(11)},
                                             {NSForegroundColorAttributeName, UIColor::whiteColor()}}));
    // The range starts after the prefix and covers the number: level 12 gives "Lv12" and the range
    // at 2 of length 2. Byte sizes serve as character counts here because the text is plain ASCII.
    title->addAttribute(NSFontAttributeName, UIFont::boldSystemFontOfSize(11),
                        NSMakeRange(prefix.size(), digits.size()));
    levelButton_->setAttributedTitle(title, UIControlStateNormal);
}
