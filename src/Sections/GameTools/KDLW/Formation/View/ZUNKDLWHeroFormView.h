#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class CALayer;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;
class ZUNHeroFormModel;
class ZUNKDLWHeroHeaderView;

// A KDLW formation on the square 3 × 3 grid. Slot i (0…8) holds the entry of
// position i + 1; the columns are the lines, front on the right:
//
//     后一(6)  中一(3)  前一(0)
//     后二(7)  中二(4)  前二(1)
//     后三(8)  中三(5)  前三(2)
//
// While editing, a touch on a hero starts a drag at once: dropped on an empty
// slot the hero moves there, on a taken slot the two swap, in a gap or outside
// the grid nothing changes; a cancelled drag drops where the hero is. The
// model's lineup is rewritten right after every drop (ascending positions).
// While not editing, a tap on a hero calls touchHeroBlock.
//
// Entries without an id text or with a position outside 1…9 have no slot and
// are not shown; of two entries with the same position the later one is.
// Main thread only.
class ZUNKDLWHeroFormView : public UIView {
public:
    static constexpr long kSlotCount = 9;

    // A frame whose width differs from its height gives no view.
    static std::shared_ptr<ZUNKDLWHeroFormView> initWithFrame(CGRect frame);
    // Use initWithFrame (the fixed parts are built there).
    ZUNKDLWHeroFormView(PassKey<ZUNKDLWHeroFormView>, CGRect frame);
    ~ZUNKDLWHeroFormView() override;

    const std::shared_ptr<ZUNHeroFormModel>& heroFormModel() const { return heroFormModel_; }
    // Shows the model (rebuilds the hero views); none keeps the current ones.
    void setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel);

    bool editing() const { return editing_; }
    void setEditing(bool editing);
    bool animateToBlur() const { return animateToBlur_; }
    void setAnimateToBlur(bool animateToBlur);
    // Called with the index in lineup of the tapped hero's entry, or −1.
    const std::function<void(long)>& touchHeroBlock() const { return touchHeroBlock_; }
    void setTouchHeroBlock(std::function<void(long)> block);
    CGFloat seperatorWidth() const { return seperatorWidth_; }
    void setSeperatorWidth(CGFloat width);

    // Nine elements by slot index; null for an empty slot.
    const std::vector<std::shared_ptr<ZUNKDLWHeroHeaderView>>& heroHeaderViews() const { return heroHeaderViews_; }
    const std::vector<std::shared_ptr<UILabel>>& labels() const { return labels_; }
    const std::vector<std::shared_ptr<UIImageView>>& backgroundImageViews() const { return backgroundImageViews_; }
    long currentHighlightedIndex() const { return currentHighlightedIndex_; }
    const std::shared_ptr<CALayer>& highlightLayer() const { return highlightLayer_; }

    // The slot label: line name ("前", "中", "后") and number ("一"…"三").
    static std::string labelTextForIndex(long index);

    // Grid geometry (W the width, s seperatorWidth, c = (W − 2s) / 3).
    CGRect frameForIndex(long index) const;
    // The slot under a point, −1 in a gap or outside the grid.
    long indexForPoint(CGPoint point) const;
    // Shows the drop-target highlight over a slot; −1 hides it.
    void highlightIndex(long index);
    // Rewrites the model's lineup from the slots, ascending.
    void synchronizeHeroFormModel();

    // Lays the slots out and refits the label font.
    void layoutSubviews() override;

    // The drag recogniser of a hero view (tests drive it).
    std::shared_ptr<UILongPressGestureRecognizer> dragRecognizerOfHeroView(
        const std::shared_ptr<ZUNKDLWHeroHeaderView>& heroView) const;

private:
    void buildFixedParts();
    void showModel();
    void applyEditingState();
    void layoutSlots();
    long slotOfHeroView(const ZUNKDLWHeroHeaderView* view) const;
    void touchHeroView(const std::shared_ptr<ZUNKDLWHeroHeaderView>& view);
    void handleDrag(UILongPressGestureRecognizer& recognizer);

    std::shared_ptr<ZUNHeroFormModel> heroFormModel_;
    bool editing_ = false;
    bool animateToBlur_ = true;
    std::function<void(long)> touchHeroBlock_;
    CGFloat seperatorWidth_ = 5;
    std::vector<std::shared_ptr<ZUNKDLWHeroHeaderView>> heroHeaderViews_;
    // The id of each slot's entry, for slots whose hero lookup has not answered.
    std::array<std::string, kSlotCount> slotHeroIds_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    std::vector<std::shared_ptr<UIImageView>> backgroundImageViews_;
    long currentHighlightedIndex_ = -1;
    std::shared_ptr<CALayer> highlightLayer_;
    CGFloat labelFontSize_ = 0;
};
