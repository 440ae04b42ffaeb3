#include "General/Controls/ZUNCharacterLimitTextViewContainer.h"

#include <algorithm>

#include "General/Controls/ZUNUnderlineStroke.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITextView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
constexpr CGFloat kZUNCharacterLimitTextViewInitialTop = 40;
constexpr CGFloat kZUNCharacterLimitTextViewMinimumHeight = 60;
}  // namespace

ZUNCharacterLimitTextViewContainer::ZUNCharacterLimitTextViewContainer(CGRect frame) : UIView(frame) {}

void ZUNCharacterLimitTextViewContainer::createContainerComponents(const std::shared_ptr<UITextView>& embedded) {
    // The caller gives the view its font first (through its own setter, so
    // its badge and placeholder follow).
    auto style = ZUNStyleSheet::currentStyleSheet();
    embedded_ = embedded;
    setBackgroundColor(UIColor::clearColor());
    setContentMode(UIViewContentModeRedraw);
    embedded->setClipsToBounds(true);
    embedded->setBackgroundColor(UIColor::clearColor());
    addSubview(embedded);
    ConstraintBuilder::make(embedded, [this](ConstraintMaker& make) {
        make.leading().trailing().equalTo(this);
        make.top().equalTo(this).offset(kZUNCharacterLimitTextViewInitialTop);
    });
    currentBottomLineColor_ = style->solidButtonDisabledBackgroundColor();
    setNeedsUpdateConstraints();
}

void ZUNCharacterLimitTextViewContainer::setCurrentBottomLineColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    currentBottomLineColor_ = std::move(color);
    setNeedsDisplay();
}

void ZUNCharacterLimitTextViewContainer::updateConstraints() {
    if (embedded_) {
        const CGFloat line = ZUNStyleSheet::currentStyleSheet()->textFieldUnderlineWidth();
        ConstraintBuilder::remake(embedded_, [this, line](ConstraintMaker& make) {
            make.edges().equalTo(this).insets(UIEdgeInsetsMake(0, 0, line, 0));
        });
    }
    UIView::updateConstraints();
}

CGSize ZUNCharacterLimitTextViewContainer::intrinsicContentSize() const {
    CGSize size = UIView::intrinsicContentSize();
    if (maxHeightToExpand_ == 0 || !embedded_) return size;
    const CGFloat content = embedded_->contentSize().height + 1;
    size.height =
        std::max(kZUNCharacterLimitTextViewMinimumHeight, std::min(content, static_cast<CGFloat>(maxHeightToExpand_)));
    return size;
}

void ZUNCharacterLimitTextViewContainer::drawRect(CGRect rect) {
    UIView::drawRect(rect);
    const CGFloat height = bounds().size.height;
    ZUNStrokeUnderline(CGPointMake(0, height), CGPointMake(rect.size.width, height),
                       ZUNStyleSheet::currentStyleSheet()->textFieldUnderlineWidth(), currentBottomLineColor_, true);
}
