#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Platform/UIKit/UITableViewCell.h"

// The base of the app's cells: the style sheet's card background, its
// pressed mask as the selected background, and views of registered kinds
// (image views from the start) that keep their background colours while the
// cell is highlighted or selected. When editing begins a view painted with
// the cell's background colour is placed just right of the cell, behind
// everything, so the content never shows a gap as it moves. Main thread.
class ZUNUITableViewCell : public UITableViewCell {
public:
    ZUNUITableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // A kind of view, as a test on an instance.
    using ViewKind = std::function<bool(const UIView&)>;
    template <typename View>
    requires std::is_base_of_v<UIView, View>
    void registerHoldBackgroundColorUIViewSubClass() {
        registeredHoldBackgroundColorClasses_.push_back(
            [](const UIView& view) { return dynamic_cast<const View*>(&view) != nullptr; });
    }
    std::size_t registeredHoldBackgroundColorClassCount() const { return registeredHoldBackgroundColorClasses_.size(); }

    // Made on first use: x = the cell's width, the cell's width, its height
    // less 5, the cell's background colour.
    std::shared_ptr<UIView> editingSumplementView();

    void setEditing(bool editing, bool animated) override;
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;
    void layoutSubviews() override;
    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;

private:
    void setupForCommon();
    template <typename Call>
    void holdingBackgroundColors(Call call);

    std::vector<ViewKind> registeredHoldBackgroundColorClasses_;
    std::shared_ptr<UIView> editingSumplementView_;
};
