#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class PositionObj;
class ResumeInfoObj;
class UIButton;
class UIToolbar;

// The page of one position ("职位详情"): its summary, description and
// requirements; the favourite button in the navigation bar; and, while the
// position takes applications, the apply bar at the bottom.
//
// The opener sets pObj (its code is required) and, optionally, the two
// flags, then pushes it. Loading fetches the position again by its code; the
// answer (or the handed-in record when the fetch fails) decides the buttons:
// the favourite button always, titled "取消收藏" while the position is among
// the favourites, and the apply bar when its state is 1 and it is not
// delivered. The favourite button's title is the toggle's only state.
//
// Applying asks for the user's resumes of the position's recruit and resume
// type, offers them in the resume chooser (or a tip to create one first),
// sends the chosen one, then hides the bar for good, posts
// "UpdatePositionListNotification" and marks the record delivered.
//
// The resume chooser and the result pop-up belong to the personal centre: the
// page reaches them through applyDestinations(), which the section that
// builds them fills; while one is missing the page says "暂不可用" in a tip
// instead of going on (RecruitmentScreens::registerScreens fills them). A new
// resume's form comes from RecruitmentScreenLinks::resumeForm with isCreation
// and the default data of a new resume as bean (null after a failure); the
// binding page ("BindAccountVC") is made by name through the screen registry
// (a "not available" screen while not in the build).
//
// Every server call shows the HUD, and its answer dismisses it first. Main
// thread only.
class ZPPostDetailsViewController : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "职位详情";
    static constexpr const char* kCollect = "收藏";
    static constexpr const char* kUncollect = "取消收藏";
    static constexpr double kToolbarHeight = 50;

    struct ApplyDestinations {
        // The resume chooser sheet: the resumes (possibly none), the title and
        // whether its button creates a resume; the block gets the chosen
        // index, an index at or past the list's end for "create".
        std::function<void(const std::vector<std::shared_ptr<ResumeInfoObj>>& resumes, const std::string& title,
                           bool creatable, std::function<void(long index)> block)>
            showResumesSheet;
        // The application result pop-up: a title and the server's message.
        std::function<void(const std::string& tips, const std::string& subTips)> showResultTips;
    };
    // The process's destinations; main thread only.
    static ApplyDestinations& applyDestinations();

    std::shared_ptr<PositionObj> pObj;
    bool showApplyToolbarItem = false;
    bool showCollectToolbarItem = false;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void collectPositionAction(const std::shared_ptr<UIButton>& sender);
    void applyPositionAction();
    void gotoCreateView();
    void hideToolbar();

    // 1 social recruitment ("positionType" "1"), else 0.
    std::int64_t recruitType() const;
    // 2 art ("dbType" "art"), else 1.
    std::int64_t resumeType() const;

    const std::shared_ptr<UITableView>& tableView() const { return table_; }
    const std::shared_ptr<UIButton>& collectButton() const { return collectButton_; }
    const std::shared_ptr<UIToolbar>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UIButton>& applyBtn() const { return applyBtn_; }
    const std::vector<std::shared_ptr<ResumeInfoObj>>& resumes() const { return resumes_; }

    // Table: one section of three rows, no visible header.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0; }

private:
    void positionArrived(const std::shared_ptr<PositionObj>& position);
    bool needsBinding();
    void sendApplication(std::int64_t resumeId);

    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIButton> collectButton_;
    std::shared_ptr<UIToolbar> toolbar_;
    std::shared_ptr<UIButton> applyBtn_;
    bool toolbarHidden_ = false;
    std::vector<std::shared_ptr<ResumeInfoObj>> resumes_;
};
