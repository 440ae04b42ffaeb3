/*
 * Shows a layout computed elsewhere: setting one places its attachment views as subviews and
 * records the image rectangles, and drawRect later paints the text and those images. Both steps
 * measure from the label's top-left corner, so attachments land in the gaps of the drawn text.
 */
#include "Support/RichText/RichTextLabel.h"

#include <algorithm>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewContentModeRect.h"
#include "Support/RichText/RichTextLayout.h"
#include "Support/RichText/TextAttribute.h"

RichTextLabel::RichTextLabel() : RichTextLabel(CGRectZero) {}

RichTextLabel::RichTextLabel(CGRect frame) : UIView(frame) {}

void RichTextLabel::setTextLayout(std::shared_ptr<const RichTextLayout> layout) {
    ZUN_ASSERT_MAIN_THREAD();
    // Compares pointers, not contents: an equal text in another layout object still refreshes
    // everything.
    if (layout == textLayout_) return;
    textLayout_ = std::move(layout);
    showAttachments();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void RichTextLabel::showAttachments() {
    std::vector<std::shared_ptr<UIView>> views;
    // Cleared ahead of the check, so a null or empty layout leaves no images; the empty views list
    // then makes the last loop take out the old subviews.
    attachmentImages_.clear();
    if (textLayout_ && textLayout_->rowCount() > 0) {
        const NSAttributedString& text = *textLayout_->text();
        for (const auto& [index, box] : PlatformTextDrawing::attachmentBoxes(textLayout_->lines(), text)) {
            const auto attachment = text.attribute(NSAttachmentAttributeName, index).object<TextAttachment>();
            if (!attachment) continue;
            const CGRect content = UIEdgeInsetsInsetRect(box, attachment->contentInsets);
            if (const auto& view = attachment->contentView) {
                // A view shows in one place: the first character holding it.
                if (std::find(views.begin(), views.end(), view) != views.end()) continue;
                view->setFrame(PlatformRectForContentMode(attachment->contentMode, content, view->frame().size));
                // A view that is already a subview only gets its new frame and is not added again.
                if (view->superview().get() != this) addSubview(view);
                views.push_back(view);
            } else if (const auto& image = attachment->contentImage) {
                attachmentImages_.push_back(
                    {image, PlatformRectForContentMode(attachment->contentMode, content, image->size())});
            }
        }
    }
    // Needs the previous list, so it runs before the assignment below. The superview check spares
    // a view that has meanwhile moved to another parent, such as a second label.
    for (const auto& view : attachmentViews_)
        if (std::find(views.begin(), views.end(), view) == views.end() && view->superview().get() == this)
            view->removeFromSuperview();
    attachmentViews_ = std::move(views);
}

std::string RichTextLabel::descriptionDetails() const {
    if (!textLayout_ || !textLayout_->text() || textLayout_->text()->length() == 0) return {};
    return "text = \"" + textLayout_->text()->string() + "\"";
}

CGSize RichTextLabel::intrinsicContentSize() const {
    return textLayout_ ? textLayout_->textBoundingSize() : CGSizeZero;
}

void RichTextLabel::drawRect(CGRect) {
    if (!textLayout_ || textLayout_->rowCount() == 0) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    PlatformTextDrawing::drawLayout(context, textLayout_->lines(), *textLayout_->text(), CGPointZero);
    // Drawn after the text, so an image covers any glyphs it overlaps.
    for (const AttachmentImage& shown : attachmentImages_) shown.image->drawInRect(shown.rect);
}
