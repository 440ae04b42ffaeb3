#pragma once
#include <compare>
#include <string>

using NSInteger = long;

// A position in a list: section and row (tables) or item (collections).
// A value; ordered by section, then row.
struct NSIndexPath {
    NSInteger section = 0;
    NSInteger row = 0;

    static NSIndexPath indexPathForRow(NSInteger row, NSInteger section) { return {section, row}; }
    static NSIndexPath indexPathForItem(NSInteger item, NSInteger section) { return {section, item}; }
    NSInteger item() const { return row; }

    friend auto operator<=>(const NSIndexPath&, const NSIndexPath&) = default;
    friend bool operator==(const NSIndexPath&, const NSIndexPath&) = default;
    // "{section, row}"
    std::string description() const { return "{" + std::to_string(section) + ", " + std::to_string(row) + "}"; }
};
