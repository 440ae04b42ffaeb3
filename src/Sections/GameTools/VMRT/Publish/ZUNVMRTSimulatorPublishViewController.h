#pragma once
// The build publish page "技能搭配": the title and description of the form,
// then three steps, one row each (basic attributes, skills, talents). A step
// is done on its own pushed page; once done its row gives way to a card that
// shows the choice with a "修改" button opening the step again. Only the
// attributes are open at first; choosing a different school or level drops
// the chosen skills and talents.
//
// Send is enabled only with a valid title and description, valid attributes
// whose level lies within the configured bounds, and at least one active
// skill. Publishing talks to no server: it posts the composed build
// (ZUNVMRTSimulatorPublishModelNote) for the player's own build list, which
// uploads it, and goes back. A build outside the level bounds is never
// posted. Main thread only.

#include <memory>
#include <string>

#include "Sections/GameTools/Lineup/ZUNGameSimulatorPublishBaseViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class ZUNVMRTBasicAttributeContentViewController;
class ZUNVMRTBasicAttributeModel;
class ZUNVMRTPickItemView;
class ZUNVMRTSimulatorPublishStyleSheet;
class ZUNVMRTSkillContentViewController;
class ZUNVMRTSkillModel;
class ZUNVMRTTalentContentViewController;

class ZUNVMRTSimulatorPublishViewController : public ZUNGameSimulatorPublishBaseViewController {
public:
    static constexpr const char* kKeyboardAnimationKey = "attachKeyBoard";
    // The character level from which talents can be chosen.
    static constexpr std::uint64_t kTalentLevel = 40;

    static std::shared_ptr<ZUNVMRTSimulatorPublishViewController> init();
    // Registers the page as "ZUNVMRTSimulatorPublishViewController" (no arguments).
    static void registerScreen();
    ZUNVMRTSimulatorPublishViewController();
    ~ZUNVMRTSimulatorPublishViewController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // Sizes the content to the column: the last element plus its bottom gap.
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;

    const std::shared_ptr<ZUNVMRTPickItemView>& attributePickItemView() const { return attributePickItemView_; }
    const std::shared_ptr<ZUNVMRTPickItemView>& skillPickItemView() const { return skillPickItemView_; }
    const std::shared_ptr<ZUNVMRTPickItemView>& talentPickItemView() const { return talentPickItemView_; }
    const std::shared_ptr<ZUNVMRTBasicAttributeContentViewController>& attributeContentViewController() const {
        return attributeContentViewController_;
    }
    const std::shared_ptr<ZUNVMRTSkillContentViewController>& skillContentViewController() const {
        return skillContentViewController_;
    }
    const std::shared_ptr<ZUNVMRTTalentContentViewController>& talentContentViewController() const {
        return talentContentViewController_;
    }
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& selectedAttribute() const { return selectedAttribute_; }
    const std::shared_ptr<ZUNVMRTSkillModel>& selectedSkill() const { return selectedSkill_; }
    const ZUNVMRTSkillItemModel::Array& selectedTalents() const { return selectedTalents_; }

    // Push the step pages (animated), each with the current attributes.
    void openBasicAttributePicker();
    void openSkillPicker();
    void openTalentChooser();

    // The steps' results.
    void didSelectAttribute(const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute);
    void didSelectSkill(const std::shared_ptr<ZUNVMRTSkillModel>& skill);
    void didSaveTalents(const ZUNVMRTSkillItemModel::Array& talents);

    // A different school or level than the chosen attributes.
    bool shouldCleanSelectedSkillAndTalentContentWithNewAttribute(
        const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) const;
    // Forgets the chosen skills and talents and shows their rows again.
    void cleanSelectedSkillAndTalentContent();
    // The chosen level lets talents be chosen (40 or more).
    bool canModifyTalentContent() const;
    // The chosen level lies within the configured bounds (any level when the
    // configuration has none).
    bool isSelectedLevelWithinBounds() const;
    // Whether the form may be published now (the send button's state).
    bool canPublish() const;
    void updateSendButtonState();
    // Posts the build and goes back; nothing when the form may not be published.
    void publish(const std::string& name, const std::string& description);

    // Remakes the row's constraints under below (nothing when either is missing);
    // with the bottom pin the row ends the column, the content one group
    // spacing below it.
    void reContraintPickItemView(const std::shared_ptr<UIView>& itemView, const std::shared_ptr<UIView>& belowView,
                                 bool isBottomConstaintedToScrollView);
    // Keeps the focused input clear of the keyboard (end frame, screen coordinates).
    void updateTextInputContentOffsetWithKeyboardFrame(CGRect keyboardFrame);
    // Scrolls to the newest card once the content has grown past the screen.
    void handleScrollViewContentSizeChange();

private:
    std::shared_ptr<ZUNVMRTPickItemView> makePickItemView(const std::string& title, const std::string& detail,
                                                          const std::string& disabledDetail, bool enabled);
    void addCard(const std::shared_ptr<UIViewController>& card);
    void removeCard(const std::shared_ptr<UIViewController>& card);
    void scrollContentSizeChanged(CGFloat contentHeight);
    void updateTalentRowText();
    // The last element of the column and the gap below it to the content's end.
    void setColumnBottom(const std::shared_ptr<UIView>& view, CGFloat gap);
    // The content's size: the screen's width, down to the gap below the column.
    void updateContentSizeToColumn();

    ZUNVMRTSimulatorPublishStyleSheet* publishCss_ = nullptr;
    std::shared_ptr<ZUNVMRTPickItemView> attributePickItemView_;
    std::shared_ptr<ZUNVMRTPickItemView> skillPickItemView_;
    std::shared_ptr<ZUNVMRTPickItemView> talentPickItemView_;
    std::shared_ptr<ZUNVMRTBasicAttributeContentViewController> attributeContentViewController_;
    std::shared_ptr<ZUNVMRTSkillContentViewController> skillContentViewController_;
    std::shared_ptr<ZUNVMRTTalentContentViewController> talentContentViewController_;
    std::shared_ptr<ZUNVMRTBasicAttributeModel> selectedAttribute_;
    std::shared_ptr<ZUNVMRTSkillModel> selectedSkill_;
    ZUNVMRTSkillItemModel::Array selectedTalents_;
    std::shared_ptr<UIView> columnBottomView_;
    CGFloat columnBottomGap_ = 0;
};
