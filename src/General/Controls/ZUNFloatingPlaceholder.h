#pragma once
#include <memory>
#include <optional>
#include <string>

class UILabel;
class UITextView;
class UIView;

// The floating placeholder of the placeholder text views (plain and rich):
// a label that lives beside the text view in its superview, rests over the
// first text line while the view is empty and idle, and floats at 67 %
// (top-left corner fixed) above the text while the user edits or text is
// present. Main thread only.
class ZUNFloatingPlaceholder {
public:
    ZUNFloatingPlaceholder();

    const std::shared_ptr<UILabel>& label() const { return label_; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing; }

    // Floats (editing or text present) or rests; animated over 0.3 s.
    void update(const UITextView& host, bool animated);
    // After the host's layout: frames the resting label at the host's origin
    // (twice the host's width wide), places it, and gives the host a top
    // content inset of the label's height.
    void layout(UITextView& host);
    // The label follows the host into its superview and out of it.
    void hostWillMoveToSuperview(UIView* newSuperview);
    void hostDidMoveToSuperview(UITextView& host);

private:
    std::shared_ptr<UILabel> label_;
    bool editing_ = false;
};
