#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"

class PersonalInts;
class ResumeInfoObj;
class UILabel;
class UIRefreshControl;
class UISegmentedControl;
class noDataTipsView;

// A row of the resume list: the resume's name, completeness and update time,
// and the art badge "美" (recruitTypeLabel is laid out zero wide).
class ResumeCell : public ItemCell {
public:
    ResumeCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::int64_t recruitType() const { return recruitType_; }
    // 0 "校招", 1 "社招", any other value hides the badge.
    void setRecruitType(std::int64_t recruitType);
    bool isArt() const { return isArt_; }
    void setIsArt(bool isArt);
    const std::shared_ptr<UILabel>& artLabel() const { return artLabel_; }
    const std::shared_ptr<UILabel>& recruitTypeLabel() const { return recruitTypeLabel_; }

    void layoutSubviews() override;

private:
    std::int64_t recruitType_ = -1;
    bool isArt_ = false;
    std::shared_ptr<UILabel> artLabel_;
    std::shared_ptr<UILabel> recruitTypeLabel_;
};

// The user's resumes of one recruit type at a time ("社会招聘" 1 / "校园招聘"
// 0, a segmented control in the navigation bar): a create row (section 0)
// that checks the server's limits and offers the two templates of the kind,
// one row per resume (section 1) that opens its preview, swipe to delete.
// While it exists it is AppInfo resumesVC (held weakly: the registration
// ends with the screen), so that the resume form and preview can make it
// reload (refresh) and pop back to it.
//
// Limits: social socialMax resumes in all; campus campusOtherMax non-art and
// campusArtMax art resumes; 5, 3, 3 until the server answers and after a
// failed list (a successful answer without a limit stores 0).
//
// Answers are applied in the order they arrive, whatever segment is shown by
// then. A delete's answer removes the resume by its id from the rows shown
// when the answer comes (a reload in between may have moved or dropped it),
// never the row at the index the swipe was made on. Main thread only.
class ResumesVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate, public ResumeRefreshing {
public:
    static constexpr const char* kTipsText = "校园招聘简历已涵盖了实习生招聘简历";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Reloads the list with the progress HUD; no message on failure.
    void refresh() override;
    void onSegmentChanged();
    void onRefreshControlValueChanged();

    // 1 social, 0 campus; the segmented control is what changes it.
    std::int64_t recruitType = 1;
    // The resume kind the list asks for: always 0 (all kinds).
    std::int64_t type = 0;

    const std::vector<std::shared_ptr<ResumeInfoObj>>& resumes() const { return resumes_; }
    std::int64_t socialMax() const { return socialMax_; }
    std::int64_t campusArtMax() const { return campusArtMax_; }
    std::int64_t campusOtherMax() const { return campusOtherMax_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UISegmentedControl>& seg() const { return seg_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }
    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }

    NSInteger numberOfSectionsInTableView(UITableView&) override { return 2; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath indexPath) override { return indexPath.section == 1; }
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return "删除";
    }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        return indexPath.section == 0 ? 50 : 70;
    }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override { return section == 0 ? 0 : 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    using Resumes = std::optional<std::vector<std::shared_ptr<ResumeInfoObj>>>;
    void load(bool withHUD);
    void storeLimits(std::int64_t socialMax, std::int64_t campusArtMax, std::int64_t campusOtherMax);
    void createResume();
    void chooseTemplate(long index);
    void deleteResume(const std::shared_ptr<ResumeInfoObj>& resume);
    void buildSegmentedControl();
    void showFailure(const std::string& text) const;
    std::int64_t countOfType(std::int64_t resumeType) const;

    std::shared_ptr<PersonalInts> ints_;
    std::vector<std::shared_ptr<ResumeInfoObj>> resumes_;
    std::int64_t socialMax_ = 5;
    std::int64_t campusArtMax_ = 3;
    std::int64_t campusOtherMax_ = 3;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UISegmentedControl> seg_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
    std::shared_ptr<UILabel> tipsLabel_;
    std::shared_ptr<noDataTipsView> noDataTips_;
};
