#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNPRXESkillModel;

// One tactic as a full card: icon, name with the "(基础战法)" mark of a
// tactic some general is born with, the labelled facts in two columns
// ("战法类型" / "兵种类型", "有效距离" / "发动概率", "目标群体", "可学次数",
// "研究条件"), the description under "战法详情" and, for picking, a "选择"
// button under the icon. An innate tactic (isDefaultSkill) has no "可学次数"
// and "研究条件" rows; its description follows the "目标群体" row.
// estimatedHeight measures a tactic's row without a cell. Main thread only.
class ZUNPRXESkillTableViewCell : public ZUNUITableViewCell {
public:
    ZUNPRXESkillTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPRXESkillTableViewCell() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& foundamentalLabel() const { return foundamentalLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UILabel>& soldierTypeLabel() const { return soldierTypeLabel_; }
    const std::shared_ptr<UILabel>& distanceLabel() const { return distanceLabel_; }
    const std::shared_ptr<UILabel>& probabilityLabel() const { return probabilityLabel_; }
    const std::shared_ptr<UILabel>& targetTypeLabel() const { return targetTypeLabel_; }
    const std::shared_ptr<UILabel>& skillCountLabel() const { return skillCountLabel_; }
    const std::shared_ptr<UILabel>& studyDescLabel() const { return studyDescLabel_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    const std::shared_ptr<UILabel>& skillCountTitleLabel() const { return skillCountTitleLabel_; }
    const std::shared_ptr<UILabel>& studyDescTitleLabel() const { return studyDescTitleLabel_; }
    const std::shared_ptr<UILabel>& descTitleLabel() const { return descTitleLabel_; }
    const std::shared_ptr<UIButton>& pickButton() const { return pickButton_; }
    const std::shared_ptr<ZUNPRXESkillModel>& skillModel() const { return skill_; }

    // Runs when the "选择" button is touched.
    std::function<void()> pickButtonTouchedBlock;

    // Shows the tactic; the "选择" button hidden as asked.
    void setData(const std::shared_ptr<ZUNPRXESkillModel>& skill, bool pickButtonHidden);
    // The height of the tactic's row at the width (the database passes the
    // screen width); 0 without a tactic.
    static CGFloat estimatedHeight(CGFloat width, const std::shared_ptr<ZUNPRXESkillModel>& skill);

    // A key label: the small rounded title of a fact.
    static std::shared_ptr<UILabel> createKeyLabelWithTitle(const std::string& title);
    void pickButtonTouched();

private:
    void createComponents();
    // Adds the key label with the title and its value label (stored in
    // valueLabel), placed at leading/top from the name's leading edge and
    // bottom; answers the key label.
    std::shared_ptr<UILabel> createAndLayoutTitleLabelForPropertyLabel(std::shared_ptr<UILabel>& valueLabel,
                                                                       const std::string& title, CGFloat leading,
                                                                       CGFloat top, bool isMultiLines = false);

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> foundamentalLabel_;
    std::shared_ptr<UILabel> typeLabel_;
    std::shared_ptr<UILabel> soldierTypeLabel_;
    std::shared_ptr<UILabel> distanceLabel_;
    std::shared_ptr<UILabel> probabilityLabel_;
    std::shared_ptr<UILabel> targetTypeLabel_;
    std::shared_ptr<UILabel> skillCountLabel_;
    std::shared_ptr<UILabel> studyDescLabel_;
    std::shared_ptr<UILabel> descLabel_;
    std::shared_ptr<UILabel> skillCountTitleLabel_;
    std::shared_ptr<UILabel> studyDescTitleLabel_;
    std::shared_ptr<UILabel> descTitleLabel_;
    std::shared_ptr<UIButton> pickButton_;
    std::shared_ptr<ZUNPRXESkillModel> skill_;
};
