#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class ZUNSpecialAreaEntranceItemView;
class ZUNSpecialAreaEntranceModel;

// The grid of a zone's entrance tiles under the header's game icon. Columns:
// 1 to 3 entrances one each, 4 two, 5 and more three; only the first six
// entrances get tiles. Tiles are heightOfEntranceItem high and share the
// screen width less two global margins, with a 16-design-point gap between
// columns and rows; the view's own size follows from its tiles (one row up to
// three entrances, two rows from four on). Every setEntrance replaces all
// tiles; a tap on a tile calls touchEntranceItemAction with its record (a tap
// with no action does nothing). Main thread only.
class ZUNSpecialEntranceView : public UIView {
public:
    using Entrances = std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>>;
    static constexpr std::size_t kMaximumTiles = 6;

    explicit ZUNSpecialEntranceView(CGRect frame = CGRectZero);
    // A 200 × 200 view showing the list.
    static std::shared_ptr<ZUNSpecialEntranceView> initWithEntrance(const Entrances& entrance);

    const Entrances& entrance() const { return entrance_; }
    void setEntrance(const Entrances& entrance);
    std::function<void(const std::shared_ptr<ZUNSpecialAreaEntranceModel>&)> touchEntranceItemAction;

    // The tiles, in list order.
    const std::vector<std::shared_ptr<ZUNSpecialAreaEntranceItemView>>& itemViews() const { return itemViews_; }
    // The number of columns for e entrances.
    static std::size_t numberOfColumns(std::size_t e);

private:
    void setupSubviews();

    Entrances entrance_;
    std::vector<std::shared_ptr<ZUNSpecialAreaEntranceItemView>> itemViews_;
};
