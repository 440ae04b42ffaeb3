#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class RichTextLayout;

// A label that shows a finished RichTextLayout as it is: it never lays text
// out itself, so a list can compute its rows' layouts ahead and hand them
// over. Its intrinsic size is the layout's bounding size; the text is drawn
// from the top-left corner. Main thread only.
class RichTextLabel : public UIView {
public:
    RichTextLabel();
    explicit RichTextLabel(CGRect frame);

    const std::shared_ptr<const RichTextLayout>& textLayout() const { return textLayout_; }
    // A different layout invalidates the intrinsic size and asks for layout
    // and display.
    void setTextLayout(std::shared_ptr<const RichTextLayout> layout);

    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<const RichTextLayout> textLayout_;
};
