#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"

class UITableView;

// The section index a table shows along its right edge while its data source
// answers sectionIndexTitlesForTableView. The titles stack from the top
// centre of the control, kEntryHeight each (evenly shared when they do not
// fit). A finger going down on it or sliding along it selects the title under
// it: the table asks its data source sectionForSectionIndexTitle and scrolls
// that section's top to the top of the view (as far as the content allows);
// each newly touched title sends ValueChanged. Touch-up and cancel send the
// control's usual events.
class UITableViewIndex : public UIControl {
public:
    static constexpr CGFloat kWidth = 15;
    static constexpr CGFloat kEntryHeight = 14;

    explicit UITableViewIndex(const std::shared_ptr<UITableView>& table);

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // The title index at y (the control's coordinates), or nullopt.
    std::optional<size_t> titleIndexAtPoint(CGPoint point) const;
    // The index last touched, if any.
    std::optional<size_t> selectedIndex() const { return selected_; }

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    std::string descriptionDetails() const override;

private:
    void select(const std::shared_ptr<UITouch>& touch);

    std::weak_ptr<UITableView> table_;
    std::vector<std::string> titles_;
    std::optional<size_t> selected_;
};
