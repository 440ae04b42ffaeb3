#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class ZUNPopTipView;
class ZUNStyleSheet;
class ZUNTabControl;

// The tab strip of an expert area's list (the header of its one section):
// two tabs, the expert's introduction and the questions, on a blurred band.
// A tap on the selected tab is reported again (the list refreshes on it).
//
// The one-time hint "点这里刷新列表" over the questions tab: shown the first
// time setupPopTipView runs on this installation (user-defaults key
// "PopTips", which from then on also makes every area open on its
// questions), gone after 3 s or at the next call. Main thread only.
class ZUNExpertHelpTableSectionView : public UIView {
public:
    static constexpr const char* kPopTipsKey = "PopTips";
    static constexpr const char* kPopTipMessage = "点这里刷新列表";
    static constexpr const char* kQuestionTabTitle = "问答专区";
    static constexpr const char* kQuestionTabCountFormat = "问答专区(%ld)";

    // titles: the two tab titles.
    static std::shared_ptr<ZUNExpertHelpTableSectionView> initWithSectionTitle(std::vector<std::string> titles);
    explicit ZUNExpertHelpTableSectionView(PassKey<ZUNExpertHelpTableSectionView>);

    ZUNStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    const std::shared_ptr<ZUNPopTipView>& popTipView() const { return popTipView_; }

    void setSelectedSegmentIndex(long index, bool animated);
    void setIndexChangeBlock(std::function<void(long)> block);
    // n > 0 with two tabs: the second reads "问答专区(n)"; the strip redraws
    // with a 0.2 s fade.
    void updateSegmentTabNameWithCount(std::int64_t count);
    void setupPopTipView();

private:
    ZUNStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNTabControl> tabControl_;
    std::shared_ptr<ZUNPopTipView> popTipView_;
};
