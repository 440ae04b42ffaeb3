#pragma once

#include "General/Lists/Cells/ZUNDefaultStyleTableViewCell.h"

// A function row of the mine tab: title, icon, detail text, right arrow and
// the hint badge of the settings-style rows.
class ZUNMySpaceMainTableViewCell : public ZUNDefaultStyleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNMySpaceMainTableViewCellReuseIdentifier";
    using ZUNDefaultStyleTableViewCell::ZUNDefaultStyleTableViewCell;
};
