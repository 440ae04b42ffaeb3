/*
 * Builds a footer of two text notes, one below the other, with both texts fixed at construction.
 * The constructor gets each label from createLabel(), which styles it and adds it to the footer,
 * and then sets its position.
 */
#include "Sections/MySpace/Verification/ZUNAuthenticationTableFooterView.h"

#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNAuthenticationTableFooterView::ZUNAuthenticationTableFooterView(CGRect frame) : UIView(frame) {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    UIView* footer = this;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    reviewLabel_ = createLabel(kReviewNote);
    const CGFloat top = css->lengthOfVerticalSpacing1();
    ConstraintBuilder::make(reviewLabel_, [footer, margin, top](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(footer)).offset(top);
        make.leading().equalTo(ViewAttribute::leading(footer)).offset(margin);
    });
    // The second note hangs from the bottom of the first, so the first must be created and placed
    // before it, and moving the first moves both.
    UIView* review = reviewLabel_.get();
    avatarLabel_ = createLabel(kAvatarNote);
    // A horizontal spacing value serves as the vertical gap here, so changing it in the style
    // sheet shifts the second note.
    const CGFloat gap = css->lengthOfHorizontalSpacing3();
    ConstraintBuilder::make(avatarLabel_, [footer, review, margin, gap](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(review)).offset(gap);
        make.leading().equalTo(ViewAttribute::leading(footer)).offset(margin);
    });
}

ZUNAuthenticationTableFooterView::~ZUNAuthenticationTableFooterView() = default;

// The label comes back without constraints; placing it is left to the caller. The text must not be
// null, as a std::string is built from it.
std::shared_ptr<UILabel> ZUNAuthenticationTableFooterView::createLabel(const char* text) {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>();
    label->setTextColor(css->colorOfDarkText());
    label->setFont(css->fontOfH4());
    label->setText(std::string(text));
    addSubview(label);
    return label;
}
