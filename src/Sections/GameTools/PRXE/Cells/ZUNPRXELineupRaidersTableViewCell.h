#pragma once
// The row of a player's PRXE line-up: the publishing player's header with the
// date, the title, the expandable description and the formation, the bar
// under them. In the player's own list it also carries a white cover that
// swallows touches and the retry/delete bar of an upload still pending.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupTableViewCell.h"

class UILabel;
class ZUNExpandableLabelView;
class ZUNRetryRemoveToolbarView;
class ZUNUserHeaderControl;

class ZUNPRXELineupRaidersTableViewCell : public ZUNPRXELineupTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPRXELineupRaidersTableViewCell";
    using Block = std::function<void()>;

    static std::shared_ptr<ZUNPRXELineupRaidersTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier = kReuseIdentifier);
    ZUNPRXELineupRaidersTableViewCell(PassKey<ZUNPRXELineupRaidersTableViewCell>, UITableViewCellStyle style,
                                      std::optional<std::string> reuseIdentifier);
    ~ZUNPRXELineupRaidersTableViewCell() override;

    // Player, date ("最新评论 %@" / "发布于 %@" with the simplified time, the
    // creation time otherwise), title, description (expanded exactly when the
    // layout's displayMode is not 0), formation; bar and bottom line hidden
    // when needOperationView is false. The list gives the bar its record.
    void setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime) override;
    void setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color) override;
    void setHeaderViewPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& userHeaderControl() const { return userHeaderControl_; }
    const std::shared_ptr<UILabel>& lineupLabel() const { return lineupLabel_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<UIView>& thisMaskView() const { return thisMaskView_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& resendAndCancelView() const { return resendAndCancelView_; }
    const Block& touchHeader() const { return touchHeader_; }
    void setTouchHeader(Block block) { touchHeader_ = std::move(block); }
    // Also the retry bar's retry / delete handler.
    const Block& touchRetryButtonBlock() const { return touchRetryButtonBlock_; }
    void setTouchRetryButtonBlock(Block block);
    const Block& touchCancelButtonBlock() const { return touchCancelButtonBlock_; }
    void setTouchCancelButtonBlock(Block block);

private:
    void setup();

    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<ZUNUserHeaderControl> userHeaderControl_;
    std::shared_ptr<UILabel> lineupLabel_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<UIView> thisMaskView_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> resendAndCancelView_;
    Block touchHeader_;
    Block touchRetryButtonBlock_;
    Block touchCancelButtonBlock_;
};
