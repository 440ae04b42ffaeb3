#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupHeaderView.h"

#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNKDLWLineupHeaderView> ZUNKDLWLineupHeaderView::initWithFrame(CGRect frame) {
    auto header = std::make_shared<ZUNKDLWLineupHeaderView>(PassKey<ZUNKDLWLineupHeaderView>(), kReuseIdentifier);
    header->build(frame);
    return header;
}

ZUNKDLWLineupHeaderView::ZUNKDLWLineupHeaderView(PassKey<ZUNKDLWLineupHeaderView>,
                                                 std::optional<std::string> reuseIdentifier)
    : UITableViewHeaderFooterView(std::move(reuseIdentifier)) {}
ZUNKDLWLineupHeaderView::~ZUNKDLWLineupHeaderView() = default;

void ZUNKDLWLineupHeaderView::build(CGRect frame) {
    setFrame(frame);
    tabControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{"最新", "最热"});
    tabControl_->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    contentView()->addSubview(tabControl_);
    selectedIndex_ = 0;
    setBackgroundView(std::make_shared<UIView>());
    zun_createBlurryBackgroundView(tabControl_, UIBlurEffectStyle::Light);
}

void ZUNKDLWLineupHeaderView::setSelectedIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedIndex_ = index;
    tabControl_->setSelectedSegmentIndex(index != 0 ? 1 : 0);
}

void ZUNKDLWLineupHeaderView::setRefreshDataWithHotOrNew(IndexBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    refreshDataWithHotOrNew_ = block;
    tabControl_->indexChangeBlock = std::move(block);
}
