#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class RichTextLayout;
class UIImage;

// A label that shows a finished RichTextLayout as it is: it never lays text
// out itself, so a list can compute its rows' layouts ahead and hand them
// over. Its intrinsic size is the layout's bounding size; the text is drawn
// from the top-left corner. The layout's attachments (TextAttachment) show in
// the room the text leaves them: a content view becomes a subview there, a
// content image is drawn there; each fitted by the attachment's content mode
// into its box less the content insets. Main thread only.
class RichTextLabel : public UIView {
public:
    RichTextLabel();
    explicit RichTextLabel(CGRect frame);

    const std::shared_ptr<const RichTextLayout>& textLayout() const { return textLayout_; }
    // A different layout invalidates the intrinsic size, asks for layout and
    // display, and places its attachments' views (those of the previous
    // layout that the new one does not hold leave the label).
    void setTextLayout(std::shared_ptr<const RichTextLayout> layout);

    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;
    // The layout's text, as a label's description gives it.
    std::string descriptionDetails() const override;

private:
    // Places the views of the layout's attachments and notes where their
    // images go; nothing is kept or allocated for a text without attachments.
    void showAttachments();

    struct AttachmentImage {
        std::shared_ptr<UIImage> image;
        CGRect rect;  // fitted in its box, from the label's top-left corner
    };
    std::shared_ptr<const RichTextLayout> textLayout_;
    std::vector<std::shared_ptr<UIView>> attachmentViews_;  // subviews the layout's attachments placed
    std::vector<AttachmentImage> attachmentImages_;
};
