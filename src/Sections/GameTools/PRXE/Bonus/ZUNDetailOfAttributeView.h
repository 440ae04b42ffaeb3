#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UILabel;
class ZUNDetailOfAttributeModel;

// One attribute summary as six labelled rows (speed "速度", siege "攻城",
// "Cost", arm bonus "兵种加成", camp bonus "阵营加成", title bonus
// "称号加成"), optionally under a section header. The rows follow their
// texts: a long bonus text wraps and moves the rows below down. Main thread
// only.
class ZUNDetailOfAttributeView : public UIView {
public:
    // With a header showing the title (an empty title shows none).
    static std::shared_ptr<ZUNDetailOfAttributeView> initWithTitle(const std::string& title);
    // Without a header.
    static std::shared_ptr<ZUNDetailOfAttributeView> initWithFrame(CGRect frame);
    ZUNDetailOfAttributeView(PassKey<ZUNDetailOfAttributeView>, CGRect frame);
    ~ZUNDetailOfAttributeView() override;

    const std::optional<std::string>& title() const { return title_; }

    std::uint64_t speed() const { return speed_; }
    void setSpeed(std::uint64_t speed);
    std::uint64_t attack() const { return attack_; }
    void setAttack(std::uint64_t attack);
    double cost() const { return cost_; }
    void setCost(double cost);
    void setArms(const std::string& arms);
    void setCamp(const std::string& camp);
    void setName(const std::string& name);

    // Copies the six values (none: 0, 0, 0.0 and "无" in the three texts)
    // and lays the rows out; the model is not kept.
    void setModel(const std::shared_ptr<ZUNDetailOfAttributeModel>& model);

    // The height the view needs for its present texts.
    CGFloat getHeight() const;
    // The height a value label's text needs at the value column's width.
    CGFloat getValueLabelHeight(const std::shared_ptr<UILabel>& label) const;

    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<UILabel>& headerTitleLabel() const { return headerTitleLabel_; }
    // Rows in order: speed, siege, cost, arms, camp, title.
    const std::array<std::shared_ptr<UILabel>, 6>& keyLabels() const { return keyLabels_; }
    const std::array<std::shared_ptr<UILabel>, 6>& valueLabels() const { return valueLabels_; }
    const std::shared_ptr<UILabel>& speedValueLabel() const { return valueLabels_[0]; }
    const std::shared_ptr<UILabel>& attackCityValueLabel() const { return valueLabels_[1]; }
    const std::shared_ptr<UILabel>& costValueLabel() const { return valueLabels_[2]; }
    const std::shared_ptr<UILabel>& armsValueLabel() const { return valueLabels_[3]; }
    const std::shared_ptr<UILabel>& campValueLabel() const { return valueLabels_[4]; }
    const std::shared_ptr<UILabel>& nameValueLabel() const { return valueLabels_[5]; }
    const std::shared_ptr<UIView>& hiddenLineView() const { return hiddenLineView_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    void setup(std::optional<std::string> title);
    bool hasTitle() const { return title_ && !title_->empty(); }
    CGFloat valueColumnWidth() const;

    std::optional<std::string> title_;
    std::uint64_t speed_ = 0;
    std::uint64_t attack_ = 0;
    double cost_ = 0;

    CGFloat keyLabelToTop_ = 0;
    CGFloat heightBetweenKeyLabels_ = 0;
    CGFloat gapBetweenKeyAndValueLabel_ = 0;
    CGFloat keyLabelWidth_ = 0;
    CGFloat keyLabelHeight_ = 0;

    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UILabel> headerTitleLabel_;
    std::array<std::shared_ptr<UILabel>, 6> keyLabels_;
    std::array<std::shared_ptr<UILabel>, 6> valueLabels_;
    std::shared_ptr<UIView> hiddenLineView_;
};
