/*
 * Builds a menu row from an optional left view, a title and a check mark at the right. The left
 * view sits in a container that exists even when empty, so the title can always be tied to the
 * container's trailing edge. Changes of selection or left view go through setupUI(), which sets
 * the check mark and title colour and then lays out the container and the title's gap again.
 */
#include "General/Controls/ZUNMenuItemView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
constexpr CGFloat kMenuItemLeftViewGap = 8;
}

ZUNMenuItemView::ZUNMenuItemView() {
    // Comes first, because setSelected() and setTitle() use the subviews it makes.
    createComponents();
    setSelected(false);
    setTitle("");
}

ZUNMenuItemView::ZUNMenuItemView(CGRect frame) : UIView(frame) {
    createComponents();
    setSelected(false);
    setTitle("");
}

void ZUNMenuItemView::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat margin = sheet->dropdownMenuItemLeftRightMargin();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(sheet->fontOfH4());
    addSubview(titleLabel_);

    checkedImage_ = std::make_shared<UIImageView>(UIImage::imageNamed("menu_item_checked"));
    checkedImage_->setHidden(true);
    checkedImage_->setClipsToBounds(false);
    checkedImage_->setContentMode(UIViewContentModeScaleToFill);
    addSubview(checkedImage_);
    ConstraintBuilder::make(checkedImage_, [this, margin](ConstraintMaker& make) {
        // The offset is negative to move inwards: a margin of 16 ends the check mark 16 points
        // before the right edge.
        make.right().equalTo(this).offset(-margin);
        make.centerY().equalTo(this);
    });

    leftViewContainer_ = std::make_shared<UIView>();
    addSubview(leftViewContainer_);

    UIView* container = leftViewContainer_.get();
    ConstraintBuilder::make(titleLabel_, [this, container, margin](ConstraintMaker& make) {
        make.top().bottom().equalTo(this);
        make.leading().equalTo(ViewAttribute::trailing(container)).offset(margin);
    });
    // Comes last: setupUI() updates the title's leading constraint, which must exist by then.
    setupUI();
}

void ZUNMenuItemView::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
}

void ZUNMenuItemView::setAttributedTitle(std::shared_ptr<NSAttributedString> title) {
    // Keeps a copy, so later changes to a mutable string of the caller do not alter the row.
    attributedTitle_ = title ? title->copy() : nullptr;
    titleLabel_->setAttributedText(attributedTitle_);
}

void ZUNMenuItemView::setSelected(bool selected) {
    selected_ = selected;
    setupUI();
}

void ZUNMenuItemView::setLeftView(std::shared_ptr<UIView> view) {
    ZUN_ASSERT_MAIN_THREAD();
    // The old view has to leave the container first, or it would stay visible beside the new one.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) {
        leftViewContainer_->addSubview(leftView_);
        UIView* container = leftViewContainer_.get();
        // Pinned on all edges, the left view fills the container and takes part in its sizing.
        ConstraintBuilder::make(leftView_, [container](ConstraintMaker& make) { make.edges().equalTo(container); });
    }
    setupUI();
}

void ZUNMenuItemView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat margin = sheet->dropdownMenuItemLeftRightMargin();
    checkedImage_->setHidden(!selected_);
    // An attributed title brings its own colours, and setting the label's text colour would
    // override them.
    if (!attributedTitle_) titleLabel_->setTextColor(selected_ ? sheet->colorOfDarkerText() : sheet->colorOfDarkText());

    UIView* container = leftViewContainer_.get();
    CGFloat titleGap = margin;
    if (!leftView_) {
        // Remade rather than updated, because the two branches use different sets of constraints;
        // a zero size left over from this one would collapse a left view set later.
        ConstraintBuilder::remake(leftViewContainer_, [this](ConstraintMaker& make) {
            make.size().equalTo(CGSizeZero);
            make.leading().equalTo(this);
            make.centerY().equalTo(this);
        });
    } else {
        const CGSize size = leftViewSize_;
        // Both sides zero means that no size was given, and the left view's own size decides. A
        // size of 0 by 20 still counts as given.
        const bool ownSize = size.width == 0 && size.height == 0;
        ConstraintBuilder::remake(leftViewContainer_, [this, margin, size, ownSize](ConstraintMaker& make) {
            make.leading().equalTo(this).offset(margin);
            make.centerY().equalTo(this);
            if (!ownSize) make.size().equalTo(size);
        });
        titleGap = kMenuItemLeftViewGap;
    }
    // With a margin of 16 and no left view, the title starts at 0 + 0 + 16 = 16. With a left view
    // 24 wide, the container spans 16 to 40 and the title starts at 40 + 8 = 48.
    ConstraintBuilder::update(titleLabel_, [container, titleGap](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(container)).offset(titleGap);
    });
}
