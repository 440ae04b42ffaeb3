#pragma once
// The "基本属性" card of the build publish page: a VMRT card with the modify
// button whose content is one line, the attributes' display text
// (selfDescription). A record set before the view loads shows once it has
// loaded. Main thread only.

#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UILabel;
class ZUNVMRTBasicAttributeModel;
class ZUNVMRTCardView;

class ZUNVMRTBasicAttributeContentViewController : public ZUNUIViewController {
public:
    using ModifyButtonClickedBlock = std::function<void()>;

    ZUNVMRTBasicAttributeContentViewController();

    // The base screen's work, then the card filling the view with its label.
    void viewDidLoad() override;

    const ModifyButtonClickedBlock& modifyButtonClickedBlock() const { return modifyButtonClickedBlock_; }
    // Keeps the block and hands it to the card's modify button.
    void setModifyButtonClickedBlock(ModifyButtonClickedBlock block);

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    // Keeps the record and shows its display text.
    void setAttribute(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);

    const std::shared_ptr<ZUNVMRTCardView>& contentView() const { return contentView_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }

private:
    void updateContentLabel();

    ModifyButtonClickedBlock modifyButtonClickedBlock_;
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    std::shared_ptr<ZUNVMRTCardView> contentView_;
    std::shared_ptr<UILabel> contentLabel_;
};
