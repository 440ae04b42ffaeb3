#pragma once
// The card of a player's or the user's own KDLW line-up: the author header
// with the publish time and, on the user's own line-ups, the more button; the
// name, the expandable description, the 3 × 3 formation and the operation bar.
// While the user's own line-up is still being sent (or failed), the list shows
// the upload indicator, the retry bar and the cover over the card. Make it
// with initWithStyle; it builds its parts as it is made. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"

class CALayer;
class UIActivityIndicatorView;
class UIButton;
class UIControl;
class UILabel;
class ZUNDirectionButton;
class ZUNExpandableLabelView;
class ZUNKDLWHeroFormView;
class ZUNKDLWLineupOperationView;
class ZUNKDLWLineupStyleSheet;
class ZUNLineupModel;
class ZUNRetryRemoveToolbarView;
class ZUNUserHeaderControl;
class ZUNUserInfoManager;

class ZUNKDLWLineupRaidersTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNKDLWLineupRaidersTableViewCell";
    using CellBlock = std::function<void(const std::shared_ptr<ZUNKDLWLineupRaidersTableViewCell>&)>;
    using Block = std::function<void()>;

    static std::shared_ptr<ZUNKDLWLineupRaidersTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier = kReuseIdentifier);
    ZUNKDLWLineupRaidersTableViewCell(PassKey<ZUNKDLWLineupRaidersTableViewCell>, UITableViewCellStyle style,
                                      std::optional<std::string> reuseIdentifier);
    ~ZUNKDLWLineupRaidersTableViewCell() override;

    // Fills the cell: the author and the time (simplified or with clock time),
    // the name, the description (expanded exactly when the layout's
    // displayMode is not 0), the formation; the more button only on the
    // current user's own line-up; bar and bottom line hidden exactly when
    // needOperationView is false. The list gives the bar its record.
    void setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime);
    // The pressed look over the card, the heading and the bar left out.
    void showMaskLayer();
    void hideMaskLayer();

    bool needOperationView() const { return needOperationView_; }
    void setNeedOperationView(bool need) { needOperationView_ = need; }
    const CellBlock& cellExpandBlock() const { return cellExpandBlock_; }
    void setCellExpandBlock(CellBlock block) { cellExpandBlock_ = std::move(block); }
    const Block& touchHeader() const { return touchHeader_; }
    void setTouchHeader(Block block) { touchHeader_ = std::move(block); }
    const Block& showOperationActionSheetBlock() const { return showOperationActionSheetBlock_; }
    void setShowOperationActionSheetBlock(Block block) { showOperationActionSheetBlock_ = std::move(block); }
    // Setting either also makes it the retry bar's retry (remove) handler.
    const Block& touchRetryButtonBlock() const { return touchRetryButtonBlock_; }
    void setTouchRetryButtonBlock(Block block);
    const Block& touchCancelButtonBlock() const { return touchCancelButtonBlock_; }
    void setTouchCancelButtonBlock(Block block);

    const std::shared_ptr<UIView>& masterView() const { return masterView_; }
    const std::shared_ptr<UILabel>& lineupLabel() const { return lineupLabel_; }
    const std::shared_ptr<UIView>& lineupView() const { return lineupView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<UIView>& dividerLineView() const { return dividerLineView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& userHeaderControl() const { return userHeaderControl_; }
    const std::shared_ptr<UIButton>& opButton() const { return opButton_; }
    const std::shared_ptr<UIControl>& headerView() const { return headerView_; }
    const std::shared_ptr<UIActivityIndicatorView>& uploadingIndicator() const { return uploadingIndicator_; }
    ZUNKDLWLineupStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<ZUNKDLWHeroFormView>& heroFormView() const { return heroFormView_; }
    const std::shared_ptr<ZUNKDLWLineupOperationView>& operationView() const { return operationView_; }
    const std::shared_ptr<UIView>& thisMaskView() const { return thisMaskView_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& resendAndCancelView() const { return resendAndCancelView_; }
    const std::shared_ptr<CALayer>& highlightLayer() const { return highlightLayer_; }

private:
    void buildCard();
    void awakeFromNib();

    std::shared_ptr<UIView> masterView_;
    std::shared_ptr<UILabel> lineupLabel_;
    std::shared_ptr<UIView> lineupView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    std::shared_ptr<UIView> dividerLineView_;
    std::shared_ptr<ZUNUserHeaderControl> userHeaderControl_;
    std::shared_ptr<UIButton> opButton_;
    std::shared_ptr<UIControl> headerView_;
    std::shared_ptr<UIActivityIndicatorView> uploadingIndicator_;
    ZUNKDLWLineupStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNUserInfoManager> userInfoManager_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<ZUNKDLWHeroFormView> heroFormView_;
    std::shared_ptr<ZUNKDLWLineupOperationView> operationView_;
    std::shared_ptr<UIView> thisMaskView_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> resendAndCancelView_;
    bool needOperationView_ = false;
    CellBlock cellExpandBlock_;
    Block touchHeader_;
    Block showOperationActionSheetBlock_;
    Block touchRetryButtonBlock_;
    Block touchCancelButtonBlock_;
    std::shared_ptr<CALayer> highlightLayer_;
};
