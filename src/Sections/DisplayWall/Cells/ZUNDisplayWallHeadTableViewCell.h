#pragma once
// The head of a wall: the activity's poster across the full width and, under
// it, the activity's text line (the red countdown and the wording) ending in a
// disabled "详情" marker. A tap on the poster or anywhere on the text line
// calls toRuleDetail once. Built in code; the head model gives the texts and
// sizes. On a pushed screen the poster reaches topBarHeight above the cell.
//
// ZUNDisplayHeaderView: the two sort tabs "最新" (0) and "最热" (1) over a
// light blur; choosing a tab calls refreshDataWithHotOrNew with its index.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
class ZUNActivityModel;
class ZUNDisplayWallHeadModel;
class ZUNDisplayWallStyleSheet;
class ZUNTabControl;
class ZUNTouchEffectDelayButton;

class ZUNDisplayWallHeadTableViewCell : public UITableViewCell {
public:
    static std::shared_ptr<ZUNDisplayWallHeadTableViewCell> initWithFrame(CGRect frame);
    ZUNDisplayWallHeadTableViewCell(PassKey<ZUNDisplayWallHeadTableViewCell>, UITableViewCellStyle style,
                                    std::optional<std::string> reuseIdentifier);
    ~ZUNDisplayWallHeadTableViewCell() override;

    const std::shared_ptr<UIImageView>& posterImageView() const { return posterImageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UIView>& lineView() const { return lineView_; }
    const std::shared_ptr<ZUNTouchEffectDelayButton>& imageButton() const { return imageButton_; }
    const std::shared_ptr<ZUNTouchEffectDelayButton>& bottomButton() const { return bottomButton_; }
    const std::shared_ptr<ZUNActivityModel>& activityModel() const { return activityModel_; }
    const std::shared_ptr<ZUNDisplayWallHeadModel>& headModel() const { return headModel_; }
    const std::shared_ptr<CAGradientLayer>& gradientLayer() const { return gradientLayer_; }
    bool isPresent() const { return isPresent_; }
    void setIsPresent(bool present) { isPresent_ = present; }

    std::function<void()> toRuleDetail;
    std::function<void()> addTopGradientBlock;

    void createCell();
    void setActivityModel(const std::shared_ptr<ZUNActivityModel>& activity);
    void setModelAndFrameWithActivityModel(const std::shared_ptr<ZUNActivityModel>& activity);
    void setUIContentWithActivityModel(const std::shared_ptr<ZUNActivityModel>& activity);
    void updateCellConstraits();
    void addGradientLayerToLabel(const std::shared_ptr<UILabel>& label);
    void doJump();

private:
    ZUNDisplayWallStyleSheet* css_ = nullptr;
    std::shared_ptr<UIImageView> posterImageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<ZUNTouchEffectDelayButton> imageButton_;
    std::shared_ptr<ZUNTouchEffectDelayButton> bottomButton_;
    std::shared_ptr<ZUNActivityModel> activityModel_;
    std::shared_ptr<ZUNDisplayWallHeadModel> headModel_;
    std::shared_ptr<CAGradientLayer> gradientLayer_;
    bool isPresent_ = false;
};

class ZUNDisplayHeaderView : public UIView {
public:
    static std::shared_ptr<ZUNDisplayHeaderView> initWithFrame(CGRect frame);
    ZUNDisplayHeaderView(PassKey<ZUNDisplayHeaderView>, CGRect frame);

    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    long selectedIndex() const;
    void setSelectedIndex(long index);
    void setRefreshDataWithHotOrNew(std::function<void(long)> block);

private:
    std::shared_ptr<ZUNTabControl> tabControl_;
};
