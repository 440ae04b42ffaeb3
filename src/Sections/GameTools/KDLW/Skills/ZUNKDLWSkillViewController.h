#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class ZUNKDLWSkillModel;
class ZUNKDLWSkillView;

// The page of one KDLW skill: its skill view, expanded, 8 points inside the
// page's left and right edges and 8 points below its top layout guide (the
// page reaches under the translucent navigation bar), on white; titled with
// the skill's name. A skill set before the view loads is shown once it does.
// Main thread only.
class ZUNKDLWSkillViewController : public ZUNUIViewController {
public:
    static constexpr CGFloat kMargin = 8;

    ZUNKDLWSkillViewController();

    const std::shared_ptr<ZUNKDLWSkillModel>& skillModel() const { return skillModel_; }
    void setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill);
    const std::shared_ptr<ZUNKDLWSkillView>& skillView() const { return skillView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void refresh();

    std::shared_ptr<ZUNKDLWSkillModel> skillModel_;
    std::shared_ptr<ZUNKDLWSkillView> skillView_;
    CGFloat skillViewTop_ = kMargin;
};
