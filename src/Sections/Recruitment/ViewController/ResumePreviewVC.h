#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"

class FieldGroupObj;
class RemoteFileOperObj;
class ResumeInfoObj;
class UIButton;

// One of the user's resumes, read-only ("简历详情"): a head row (photo,
// name, update time, "<社招|校招> | <美术|非美术> | <完整|不完整>") and the
// resume's groups of title/value rows, each under a header that collapses and
// expands it; after every load only the first group is open. "编辑" loads the
// resume's form data and pushes its form (ResumeEditVC::formForRecruitType),
// which asks this screen to refresh after a save; a load also asks the resume
// list (AppInfo resumesVC) to refresh.
//
// The photo is downloaded once, when the head row is first made: a social
// non-art resume's from the file service by the detail's "photo" id and md5,
// the others' from "<host>/resume/getPhoto?type=&id=" while the summary has no
// photo; no image reads as "defaultPortrait". It is kept in the summary record.
// Main thread only.
class ResumePreviewVC : public BaseVC,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public ResumeRefreshing {
public:
    std::shared_ptr<ResumeInfoObj> info;  // set by the opener before the screen loads

    // Null until the first detail has loaded.
    const std::optional<std::vector<std::shared_ptr<FieldGroupObj>>>& groups() const { return groups_; }
    const std::string& resumeName() const { return resumeName_; }
    const std::string& updateTime() const { return updateTime_; }
    bool isComplete() const { return isComplete_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void refresh() override;
    void onTouchEdit();
    void onTouchDisclosureButton(const std::shared_ptr<UIButton>& button);

    // The builders of the four kinds (ResumePreviewFields.h), appending to groups.
    void parseSocialArtGroups(const Json& detail);
    void parseSocialNotArtGroups(const Json& detail);
    void parseCampusArtGroups(const Json& detail);
    void parseCampusNotArtGroups(const Json& detail);

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void appendGroups(ResumeKind kind, const Json& detail);
    void showDetail(const Json& detail);
    void startPhotoDownload();
    double labelTitleWidth() const;
    std::shared_ptr<UITableViewCell> headCell(UITableView& tableView);
    std::shared_ptr<UITableViewCell> groupHeaderCell(UITableView& tableView, NSIndexPath indexPath);

    std::optional<std::vector<std::shared_ptr<FieldGroupObj>>> groups_;
    std::string resumeName_;
    std::string updateTime_;
    bool isComplete_ = false;
    std::string recruitTypeString_;
    std::string typeString_;
    std::string portraitId_;
    std::string portraitMd5_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> editButton_;
    std::shared_ptr<RemoteFileOperObj> photoDownload_;
};
