#pragma once
// The card over a dimmed screen that describes one skill or talent entry:
// icon, name, prerequisite, level (for a talent, the character level it
// needs) and description with its numbers in green. Presented with the blur
// transition; the close button dismisses it. It changes nothing. Main thread
// only.

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class NSAttributedString;
class UIImageView;
class UILabel;
class ZUNCloseView;
class ZUNVMRTSkillItemModel;

class ZUNVMRTSkillDetailViewController : public ZUNUIViewController {
public:
    // Builds the page and shows the entry (none: empty texts, the icon's
    // placeholder and "无" as prerequisite).
    static std::shared_ptr<ZUNVMRTSkillDetailViewController> initWithSkillItemModel(
        std::shared_ptr<ZUNVMRTSkillItemModel> item);
    static std::shared_ptr<ZUNVMRTSkillDetailViewController> init() { return initWithSkillItemModel(nullptr); }
    explicit ZUNVMRTSkillDetailViewController(PassKey<ZUNVMRTSkillDetailViewController>);

    void viewDidLoad() override;

    const std::shared_ptr<ZUNVMRTSkillItemModel>& skillItemModel() const { return skillItemModel_; }
    // Shows the entry's name, prerequisite, "lv" and description and loads its icon.
    void setSkillItemModel(std::shared_ptr<ZUNVMRTSkillItemModel> item);

    bool isTalentItemModel() const { return isTalentItemModel_; }
    // A talent's level row reads "需求等级" with its "req_lv"; a skill's
    // "技能等级" with its "lv".
    void setIsTalentItemModel(bool isTalent);

    const std::optional<std::string>& skillName() const { return skillName_; }
    void setSkillName(std::optional<std::string> name);
    const std::optional<std::string>& preSkillName() const { return preSkillName_; }
    // An empty or absent prerequisite shows "无".
    void setPreSkillName(std::optional<std::string> name);
    const std::optional<std::string>& requireLevel() const { return requireLevel_; }
    void setRequireLevel(std::optional<std::string> level);
    const std::optional<std::string>& desc() const { return desc_; }
    // Shows the text rendered by attributeStringWithString.
    void setDesc(std::optional<std::string> desc);

    // The description in colorOfDarkText and fontOfH4, its numbers (the
    // digits of each integer as read, without leading zeros or a sign) and
    // every "%" and "." in colorOfGreenTint. None for an empty or absent text.
    static std::shared_ptr<NSAttributedString> attributeStringWithString(const std::optional<std::string>& text);

    const std::shared_ptr<UIImageView>& skillIconImageView() const { return skillIconImageView_; }
    const std::shared_ptr<UILabel>& skillNameLabel() const { return skillNameLabel_; }
    const std::shared_ptr<UILabel>& preSkillNameLabel() const { return preSkillNameLabel_; }
    const std::shared_ptr<UILabel>& requireLevelLabel() const { return requireLevelLabel_; }
    const std::shared_ptr<UILabel>& requireLevelKeyLabel() const { return requireLevelKeyLabel_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ZUNCloseView>& closeView() const { return closeView_; }

private:
    void buildPage();
    // A key label with the title and its value label beside it (answered).
    std::shared_ptr<UILabel> createAndLayoutTitleLabelForPropertyLabel(const std::string& title, CGFloat leading,
                                                                       CGFloat top, std::shared_ptr<UILabel>* keyLabel);
    void showLevelRow();

    std::shared_ptr<ZUNVMRTSkillItemModel> skillItemModel_;
    bool isTalentItemModel_ = false;
    std::optional<std::string> skillName_;
    std::optional<std::string> preSkillName_;
    std::optional<std::string> requireLevel_;
    std::optional<std::string> desc_;
    std::shared_ptr<UIImageView> skillIconImageView_;
    std::shared_ptr<UILabel> skillNameLabel_;
    std::shared_ptr<UILabel> preSkillNameLabel_;
    std::shared_ptr<UILabel> requireLevelLabel_;
    std::shared_ptr<UILabel> requireLevelKeyLabel_;
    std::shared_ptr<UILabel> descLabel_;
    std::shared_ptr<ZUNCloseView> closeView_;
};
