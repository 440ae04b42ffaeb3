#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"

class UITableView;

// The section index a table shows along its right edge while its data source
// answers sectionIndexTitlesForTableView. The titles stack centred in the
// control, kEntryHeight each (evenly shared when they do not fit). A finger
// going down on it or sliding along it selects the title under it: the table
// asks its data source sectionForSectionIndexTitle and scrolls that section's
// top to the top of the view (as far as the content allows); each newly
// touched title sends ValueChanged. Touch-up and cancel send the control's
// usual events.
//
// Drawing (drawRect, PlatformViewDrawing.cpp), as the device draws it: the
// table's sectionIndexBackgroundColor over the control's bounds (its
// sectionIndexTrackingBackgroundColor while a finger is on it; nothing where
// the colour is not set), each title centred in its entry in the bold
// 11-point system font, in the table's sectionIndexColor, else its tint
// colour.
class UITableViewIndex : public UIControl {
public:
    static constexpr CGFloat kWidth = 15;
    static constexpr CGFloat kEntryHeight = 14;

    explicit UITableViewIndex(const std::shared_ptr<UITableView>& table);

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // The title index at y (the control's coordinates), or nullopt.
    std::optional<size_t> titleIndexAtPoint(CGPoint point) const;
    std::shared_ptr<UITableView> platformTable() const { return table_.lock(); }
    // The index last touched, if any.
    std::optional<size_t> selectedIndex() const { return selected_; }

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    std::string descriptionDetails() const override;
    void drawRect(CGRect rect) override;

    // The rectangle of title index in the control's bounds.
    CGRect platformEntryRect(size_t index) const;

protected:
    void controlStateDidChange() override { setNeedsDisplay(); }

private:
    void select(const std::shared_ptr<UITouch>& touch);

    std::weak_ptr<UITableView> table_;
    std::vector<std::string> titles_;
    std::optional<size_t> selected_;
};
