#pragma once
// A row of a talent point page: the talent's picture, its name, "需求等级"
// with the character level it needs, its description, and the add-and-minus
// control at the end of the name line (hidden until the owner shows it on
// the selected row). A selected row is tinted. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIImageView;
class UILabel;
class ZUNAddAndMinusView;

class ZUNVMRTTalentChooseTableViewCell : public ZUNUITableViewCell {
public:
    ZUNVMRTTalentChooseTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNVMRTTalentChooseTableViewCell() override;

    const std::optional<std::string>& skillName() const { return skillName_; }
    void setSkillName(std::optional<std::string> text);
    const std::optional<std::string>& requireLevel() const { return requireLevel_; }
    void setRequireLevel(std::optional<std::string> text);
    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(std::optional<std::string> text);

    const std::shared_ptr<UIImageView>& skillIconImageView() const { return skillIconImageView_; }
    const std::shared_ptr<UILabel>& skillNameLabel() const { return skillNameLabel_; }
    const std::shared_ptr<UILabel>& requireLevelKeyLabel() const { return requireLevelKeyLabel_; }
    const std::shared_ptr<UILabel>& requireLevelLabel() const { return requireLevelLabel_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ZUNAddAndMinusView>& addAndMinusView() const { return addAndMinusView_; }

private:
    void createComponents();
    // The key label with the title, placed leading points after the picture's
    // leading edge and top points below the name, and its value label (put
    // into valueLabel): one line centred on the key, or any number of lines
    // from the key's top to the row's end.
    std::shared_ptr<UILabel> createAndLayoutTitleLabelForPropertyLabel(std::shared_ptr<UILabel>& valueLabel,
                                                                       const std::string& title, CGFloat leading,
                                                                       CGFloat top, bool isMultiLines = false);

    std::optional<std::string> skillName_;
    std::optional<std::string> requireLevel_;
    std::optional<std::string> desc_;
    std::shared_ptr<UIImageView> skillIconImageView_;
    std::shared_ptr<UILabel> skillNameLabel_;
    std::shared_ptr<UILabel> requireLevelKeyLabel_;
    std::shared_ptr<UILabel> requireLevelLabel_;
    std::shared_ptr<UILabel> descLabel_;
    std::shared_ptr<ZUNAddAndMinusView> addAndMinusView_;
};
