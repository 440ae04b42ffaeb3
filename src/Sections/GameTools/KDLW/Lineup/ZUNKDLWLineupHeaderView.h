#pragma once
// The section header of the players' line-ups: the tabs "最新" (index 0,
// latest) and "最热" (index 1, hottest) over a light blur. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewHeaderFooterView.h"

class ZUNTabControl;

class ZUNKDLWLineupHeaderView : public UITableViewHeaderFooterView {
public:
    static constexpr const char* kReuseIdentifier = "ZUNKDLWLineupHeaderView";
    using IndexBlock = std::function<void(long index)>;

    static std::shared_ptr<ZUNKDLWLineupHeaderView> initWithFrame(CGRect frame);
    ZUNKDLWLineupHeaderView(PassKey<ZUNKDLWLineupHeaderView>, std::optional<std::string> reuseIdentifier);
    ~ZUNKDLWLineupHeaderView() override;

    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    long selectedIndex() const { return selectedIndex_; }
    // Stores it; any non-zero index selects the hottest tab.
    void setSelectedIndex(long index);
    const IndexBlock& refreshDataWithHotOrNew() const { return refreshDataWithHotOrNew_; }
    // Becomes the tabs' index-change handler.
    void setRefreshDataWithHotOrNew(IndexBlock block);

private:
    void build(CGRect frame);

    std::shared_ptr<ZUNTabControl> tabControl_;
    long selectedIndex_ = 0;
    IndexBlock refreshDataWithHotOrNew_;
};
