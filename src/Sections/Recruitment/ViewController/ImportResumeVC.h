#pragma once
#include <cstdint>
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class FieldObj;
class InputTableView;
class UIButton;
class UILabel;

// The outside job sites the recruitment server imports resumes from, by the
// code it knows them by, with their names and pictures (bundle images).
struct HRWebSite {
    std::int64_t code;
    const char* title;
    const char* image;
};
inline constexpr HRWebSite kHRWebSites[] = {
    {1, "云帆招聘网", "site_yunfan"},
    {2, "蓝海猎才", "site_lanhai"},
};

// "选择招聘网": the sites to import a resume from. The opener sets
// recruitType (1 social, 0 campus) and resumeType (1 non-art, 2 art); a site
// row pushes ImportResumeVC for that site. Main thread only.
class HRWebsVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::int64_t recruitType = 0;
    std::int64_t resumeType = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    NSInteger numberOfSectionsInTableView(UITableView&) override { return 2; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        return indexPath.section == 0 ? 44 : 60;
    }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0.1; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<UITableView> tableView_;
};

// The note under the import form: a grey dot and "网站不会存储你的帐号信息，…".
class ImportVCFooterView : public UIView {
public:
    explicit ImportVCFooterView(CGRect frame);
    const std::shared_ptr<UIView>& dot1() const { return dot1_; }
    const std::shared_ptr<UILabel>& tips1() const { return tips1_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> dot1_;
    std::shared_ptr<UILabel> tips1_;
};

// "导入简历": the user's account on the chosen site (type), the resumes kept
// there ("获取简历": resume/importList; the options of "简历名称" become their
// names, also for an empty list, with "获取简历列表成功!") and the import of the
// chosen one ("导入": resume/importDetail) as a new resume of recruitType and
// resumeType. A successful import asks the resume list to reload and returns
// to it (or pops one screen without one). Missing input and failures are
// alerts "提示" with "确定". The account and password live only in the fields
// while the screen exists; the password travels enciphered. Main thread only.
class ImportResumeVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::int64_t type = 0;
    std::int64_t recruitType = 0;
    std::int64_t resumeType = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void onTouchGetResumes();
    void onTouchImport();

    const std::shared_ptr<InputTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<FieldObj>& websField() const { return websField_; }
    const std::shared_ptr<FieldObj>& userNameField() const { return userNameField_; }
    const std::shared_ptr<FieldObj>& passwordField() const { return passwordField_; }
    const std::shared_ptr<FieldObj>& resumesField() const { return resumesField_; }
    const std::shared_ptr<UIButton>& getResumesBtn() const { return getResumesBtn_; }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 5; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        return indexPath.row == 3 ? 35 : 55;
    }

private:
    std::shared_ptr<InputTableView> tableView_;
    std::shared_ptr<FieldObj> websField_;
    std::shared_ptr<FieldObj> userNameField_;
    std::shared_ptr<FieldObj> passwordField_;
    std::shared_ptr<FieldObj> resumesField_;
    std::shared_ptr<UIButton> getResumesBtn_;
};
