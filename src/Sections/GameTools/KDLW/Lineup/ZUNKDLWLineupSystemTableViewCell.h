#pragma once
// The card of a recommended KDLW line-up (record type 1): its name and time,
// the expandable description, the 3 × 3 formation and the operation bar. The
// list and the detail page (with the bar switched off) show it. Make it with
// initWithStyle; it builds its parts as it is made. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"

class CALayer;
class UILabel;
class ZUNExpandableLabelView;
class ZUNKDLWHeroFormView;
class ZUNKDLWLineupOperationView;
class ZUNKDLWLineupStyleSheet;
class ZUNLineupModel;

class ZUNKDLWLineupSystemTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNKDLWLineupSystemTableViewCell";
    using CellBlock = std::function<void(const std::shared_ptr<ZUNKDLWLineupSystemTableViewCell>&)>;

    static std::shared_ptr<ZUNKDLWLineupSystemTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier = kReuseIdentifier);
    ZUNKDLWLineupSystemTableViewCell(PassKey<ZUNKDLWLineupSystemTableViewCell>, UITableViewCellStyle style,
                                     std::optional<std::string> reuseIdentifier);
    ~ZUNKDLWLineupSystemTableViewCell() override;

    // Fills the cell: the time (simplified or with clock time), the name, the
    // bar's record, the description (expanded exactly when the layout's
    // displayMode is not 0), the formation; bar and bottom line hidden
    // exactly when needOperationView is false.
    void setSelfView(const std::shared_ptr<ZUNLineupModel>& model, bool simplifiedTime);
    // The pressed look over the card, the bar left out.
    void showMaskLayer();
    void hideMaskLayer();

    bool needOperationView() const { return needOperationView_; }
    void setNeedOperationView(bool need) { needOperationView_ = need; }
    const CellBlock& cellExpandBlock() const { return cellExpandBlock_; }
    void setCellExpandBlock(CellBlock block) { cellExpandBlock_ = std::move(block); }

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<UIView>& lineupView() const { return lineupView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }
    ZUNKDLWLineupStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<ZUNKDLWHeroFormView>& heroFormView() const { return heroFormView_; }
    const std::shared_ptr<ZUNKDLWLineupOperationView>& operationView() const { return operationView_; }
    const std::shared_ptr<CALayer>& highlightLayer() const { return highlightLayer_; }

private:
    // The card's fixed parts, then what the cell sets on top of them.
    void buildCard();
    void awakeFromNib();

    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<UIView> lineupView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    ZUNKDLWLineupStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<ZUNKDLWHeroFormView> heroFormView_;
    std::shared_ptr<ZUNKDLWLineupOperationView> operationView_;
    bool needOperationView_ = false;
    CellBlock cellExpandBlock_;
    std::shared_ptr<CALayer> highlightLayer_;
};
