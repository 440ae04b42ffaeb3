#pragma once
// The talent chooser "选择天赋": the points left and "重置加点" at the top,
// the four talent slots under them, the point page of the slot on show
// below, and "保存" at the bottom. Opening it gives the shared point counter
// the character level as budget and nothing spent; saving hands the chosen
// talents (each slot's talent while its level is above 0, in slot order) to
// saveBlock and goes back. Below character level 40 (low-level mode) every
// slot is locked and the talents can only be read: no point row and no
// save. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class UIButton;
class ZUNVMRTBasicAttributeModel;
class ZUNVMRTTalentChooseItemViewController;
class ZUNVMRTTalentDBModel;
class ZUNVMRTTalentTopItemData;
class ZUNVMRTTalentTopView;

class ZUNVMRTTalentChooseViewController : public ZUNUIViewController {
public:
    using SaveBlock = std::function<void(const ZUNVMRTSkillItemModel::Array& talents)>;
    // The character level that opens the first slot.
    static constexpr std::int64_t kLowestTalentLevel = 40;

    // The only way to make a chooser.
    static std::shared_ptr<ZUNVMRTTalentChooseViewController> initWithAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    explicit ZUNVMRTTalentChooseViewController(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    ~ZUNVMRTTalentChooseViewController() override;

    void viewDidLoad() override;

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    // Stores the attributes, reads the school's talents and restarts the
    // shared counter with the character level as budget.
    void setAttribute(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    bool isLowLevel() const { return isLowLevel_; }

    SaveBlock saveBlock;

    // Each slot's talent while its level is above 0, in slot order (empty
    // when there is none).
    ZUNVMRTSkillItemModel::Array getAllSelectedSkillItems() const;
    // Shows slot page index (cross-fading from the one on show) and marks its slot view.
    void showChooseItemAtIndex(std::size_t index);
    // Nothing spent, every slot back to level 0 without a talent, slot 0 on show.
    void reset();
    // Hands the chosen talents to saveBlock and goes back.
    void save();

    const std::shared_ptr<ZUNVMRTTalentDBModel>& talentDBModel() const { return talentDBModel_; }
    const std::shared_ptr<ZUNVMRTTalentTopView>& topView() const { return topView_; }
    const std::vector<std::shared_ptr<ZUNVMRTTalentTopItemData>>& topItems() const { return topItems_; }
    const std::vector<std::shared_ptr<ZUNVMRTTalentChooseItemViewController>>& chooseItemVCs() const {
        return chooseItemVCs_;
    }
    const std::shared_ptr<ZUNVMRTTalentChooseItemViewController>& currentChooseItemVC() const {
        return currentChooseItemVC_;
    }
    const std::shared_ptr<UIButton>& bottomButton() const { return bottomButton_; }

private:
    void setupTalentItems();
    void loadData();
    void refreshPointLabel();
    void refreshSaveButton();
    void markSlot(std::size_t index);
    void slotSelected(std::size_t index, const std::shared_ptr<ZUNVMRTSkillItemModel>& item);
    void slotLevelChanged(std::size_t index, const std::string& level);

    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    bool isLowLevel_ = false;
    std::shared_ptr<ZUNVMRTTalentDBModel> talentDBModel_;
    std::shared_ptr<ZUNVMRTTalentTopView> topView_;
    std::vector<std::shared_ptr<ZUNVMRTTalentTopItemData>> topItems_;
    std::vector<std::shared_ptr<ZUNVMRTTalentChooseItemViewController>> chooseItemVCs_;
    std::shared_ptr<ZUNVMRTTalentChooseItemViewController> currentChooseItemVC_;
    std::shared_ptr<UIButton> bottomButton_;
};
