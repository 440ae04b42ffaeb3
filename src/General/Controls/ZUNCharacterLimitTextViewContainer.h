#pragma once
#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UITextView;

// What the two character-limit text controls (plain and rich) share: the
// embedded text view pinned to all edges above a bottom line, the line's
// colour (idle, editing or flagged by a screen), and an optional height that
// grows with the text. Main thread only.
class ZUNCharacterLimitTextViewContainer : public UIView {
public:
    explicit ZUNCharacterLimitTextViewContainer(CGRect frame);

    const std::shared_ptr<UIColor>& currentBottomLineColor() const { return currentBottomLineColor_; }
    // Redraws the line.
    void setCurrentBottomLineColor(std::shared_ptr<UIColor> color);
    // A screen's flag: lasts until the next begin or end of editing.
    void setTemporaryBottomLineColor(std::shared_ptr<UIColor> color) { setCurrentBottomLineColor(std::move(color)); }

    // The text view's length threshold (the limit is not enforced: text over
    // it stays and the badge says by how much).
    virtual std::uint64_t characterLimit() const = 0;
    virtual void setCharacterLimit(std::uint64_t limit) = 0;

    // 0: fixed height; else the greatest height the control grows to (it
    // never invalidates its intrinsic size by itself).
    std::uint64_t maxHeightToExpand() const { return maxHeightToExpand_; }
    void setMaxHeightToExpand(std::uint64_t height) { maxHeightToExpand_ = height; }

    // The embedded view's edges equal to the container's, above the line.
    void updateConstraints() override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;

protected:
    // Common set-up: clear, redrawn on resize, the embedded view added 40
    // points below the top until the first constraint update.
    void createContainerComponents(const std::shared_ptr<UITextView>& embedded);
    const std::shared_ptr<UITextView>& embeddedTextView() const { return embedded_; }

private:
    std::shared_ptr<UITextView> embedded_;
    std::shared_ptr<UIColor> currentBottomLineColor_;
    std::uint64_t maxHeightToExpand_ = 0;
};
