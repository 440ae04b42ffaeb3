#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UILabel;
class ZUNKDLWHeroFormModel;
class ZUNKDLWHeroFormView;

// The second page of publishing a KDLW line-up, "排列布阵": the picked heroes
// on the editable formation grid under the instruction "拖动选择位置". Every
// drop rewrites the formation record, and "完成" pushes the upload page with
// that same record. Main thread only.
class ZUNKDLWHeroFormViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTitle = "排列布阵";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kInstruction = "拖动选择位置";

    ZUNKDLWHeroFormViewController();
    ~ZUNKDLWHeroFormViewController() override;

    const std::shared_ptr<ZUNKDLWHeroFormModel>& heroFormModel() const { return heroFormModel_; }
    // Stores the record and, once the view exists, shows it in the grid.
    void setHeroFormModel(std::shared_ptr<ZUNKDLWHeroFormModel> heroFormModel);
    const std::shared_ptr<ZUNKDLWHeroFormView>& heroFormView() const { return heroFormView_; }
    const std::shared_ptr<UILabel>& instructionLabel() const { return instructionLabel_; }

    // "完成": pushes the upload page (animated) with this page's record, as
    // the grid shows it (entries without a slot are not carried on).
    void touchDoneButton();

    void viewDidLoad() override;

private:
    std::shared_ptr<ZUNKDLWHeroFormModel> heroFormModel_;
    std::shared_ptr<ZUNKDLWHeroFormView> heroFormView_;
    std::shared_ptr<UILabel> instructionLabel_;
};
