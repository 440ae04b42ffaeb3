#include "Support/RichText/RichTextLabel.h"

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Support/RichText/RichTextLayout.h"

RichTextLabel::RichTextLabel() : RichTextLabel(CGRectZero) {}

RichTextLabel::RichTextLabel(CGRect frame) : UIView(frame) {}

void RichTextLabel::setTextLayout(std::shared_ptr<const RichTextLayout> layout) {
    ZUN_ASSERT_MAIN_THREAD();
    if (layout == textLayout_) return;
    textLayout_ = std::move(layout);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

CGSize RichTextLabel::intrinsicContentSize() const {
    return textLayout_ ? textLayout_->textBoundingSize() : CGSizeZero;
}

void RichTextLabel::drawRect(CGRect) {
    if (!textLayout_ || textLayout_->rowCount() == 0) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    PlatformTextDrawing::drawLayout(context, textLayout_->lines(), *textLayout_->text(), CGPointZero);
}
