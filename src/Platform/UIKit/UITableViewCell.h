#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIFont;
class UIImageView;

enum UITableViewCellStyle : long {
    UITableViewCellStyleDefault,   // textLabel (and imageView)
    UITableViewCellStyleValue1,    // textLabel left, detailTextLabel right
    UITableViewCellStyleValue2,    // detailTextLabel after a small textLabel
    UITableViewCellStyleSubtitle,  // detailTextLabel below textLabel
};

enum UITableViewCellAccessoryType : long {
    UITableViewCellAccessoryNone,
    UITableViewCellAccessoryDisclosureIndicator,
    UITableViewCellAccessoryDetailDisclosureButton,
    UITableViewCellAccessoryCheckmark,
    UITableViewCellAccessoryDetailButton,
};

enum UITableViewCellSelectionStyle : long {
    UITableViewCellSelectionStyleNone,
    UITableViewCellSelectionStyleBlue,
    UITableViewCellSelectionStyleGray,
    UITableViewCellSelectionStyleDefault,
};

enum UITableViewCellEditingStyle : long {
    UITableViewCellEditingStyleNone,
    UITableViewCellEditingStyleDelete,
    UITableViewCellEditingStyleInsert,
};

// One row of a table.
//
// The content view fills the cell (less the accessory's 40 pt when there is
// an accessory, and the editing control's 38 pt while editing); textLabel,
// detailTextLabel (styles other than default) and imageView are made on
// first use and laid out in layoutSubviews by style.
//
// The cell places its content view itself, also when code constrains it
// (turns its autoresizing translation off and pins it): the engine's frames
// come first in the cell's pass and the cell's placement after them, and a
// pass that lays out only an ancestor, or a layout elsewhere in the window,
// does not take the content view from where the cell's last layout put it.
//
// Highlighting and selection (with a selection style other than none) show
// the selected background view and clear the background colours of every
// view inside the content view, the background view excepted; turning both
// off again restores each colour that is still the clear one set then (a
// colour changed meanwhile stays). Labels follow the state's highlighted flag.
class UITableViewCell : public UIView {
public:
    UITableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~UITableViewCell() override;

    UITableViewCellStyle style() const { return style_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel();
    // Null for the default style.
    std::shared_ptr<UILabel> detailTextLabel();
    // Laid out (and given room) only while it shows an image.
    std::shared_ptr<UIImageView> imageView();

    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    // Made on first use (grey background) unless set.
    std::shared_ptr<UIView> selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    UITableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    void setEditingStyle(UITableViewCellEditingStyle style) { editingStyle_ = style; }
    NSInteger indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(NSInteger level) { indentationLevel_ = level; }
    // Points per indentation level: 10 unless set, as on the device.
    CGFloat indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(CGFloat width) { indentationWidth_ = width; }
    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset) { separatorInset_ = inset; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);

    // Called by the table before a reused cell is handed out again: clears
    // the selection and highlight (and the editing flag, and a swipe to
    // delete).
    virtual void prepareForReuse();

    // Swipe to delete, as the table drives it (docs/platform-uikit-lists.md):
    // from platformBeginSwipeToDelete until platformEndSwipeToDelete the cell
    // is editing (setEditing, without the editing control's indent) and its
    // content view, background views and accessory lie swipeOffset points to
    // the left; the delete button (white title in the 15-point system font,
    // 15 points either side of it, on the device's red) fills the room they
    // leave at the right, in front of everything, and runs onDelete when
    // tapped. Shown: the whole button is in view.
    bool showingDeleteConfirmation() const;
    void platformBeginSwipeToDelete(const std::string& title, std::function<void()> onDelete);
    CGFloat platformSwipeOffset() const { return swipeOffset_; }
    void platformSetSwipeOffset(CGFloat offset);
    // The delete button's width at rest; 0 outside a swipe.
    CGFloat platformDeleteButtonWidth() const;
    // Null outside a swipe.
    const std::shared_ptr<UIButton>& platformDeleteConfirmationButton() const { return deleteButton_; }
    // Back in place (slid back when animated; the button goes at the end).
    void platformEndSwipeToDelete(bool animated);

    void layoutSubviews() override;
    // The cell's pass: the engine's frames, then layoutSubviews (the
    // subclasses' too); where the pass leaves the content view is its place.
    void layoutSublayersOfLayer(CALayer& layer) override;

private:
    void updateSelectionLook();
    void clearBackgrounds(UIView& view);
    // Sets the content view where the cell's layout puts it.
    void placeContentView(CGRect frame);
    // Takes where the content view is as its place; from then on a
    // constrained one is watched.
    void keepContentViewPlace();
    // A constrained content view that was moved outside the cell's pass (by
    // the engine's frames of a pass that did not lay the cell out) goes back
    // to its place.
    void contentViewMoved();

    UITableViewCellStyle style_;
    std::optional<std::string> reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    std::shared_ptr<UIView> accessoryView_;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleDefault;
    UITableViewCellEditingStyle editingStyle_ = UITableViewCellEditingStyleNone;
    NSInteger indentationLevel_ = 0;
    CGFloat indentationWidth_ = 10;
    UIEdgeInsets separatorInset_{0, 15, 0, 0};
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool showingSelection_ = false;
    bool swiping_ = false;
    CGFloat swipeOffset_ = 0;
    std::shared_ptr<UIButton> deleteButton_;
    // Views whose background was cleared, with the colour to give back.
    struct SavedBackground {
        std::weak_ptr<UIView> view;
        std::shared_ptr<UIColor> color;
    };
    std::vector<SavedBackground> savedBackgrounds_;
    // Where the last layout put the content view; null before the first.
    std::optional<CGRect> contentFrame_;
    bool layingOut_ = false;
    bool placingContentView_ = false;
    // The content view's "center" and "bounds" (every frame setter sets
    // them), watched from the first layout that finds it constrained.
    PlatformObservation contentWatch_[2];
};
