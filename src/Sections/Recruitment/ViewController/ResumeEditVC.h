#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/Model/ResumeFormTemplates.h"
#include "Sections/Recruitment/View/CellTextField.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class FieldGroupObj;
class FieldObj;
class InputTableView;
class ResumePreviewVC;
class UIButton;

// A screen that reloads itself when a resume it shows has changed: the
// resume list (AppInfo resumesVC) and the resume preview. The forms ask it
// after a successful save.
class ResumeRefreshing {
public:
    virtual ~ResumeRefreshing() = default;
    virtual void refresh() = 0;
};

// The form on which one resume is created or edited: one section per field
// group, one row per field (text, choice or date rows of the form kit), checked
// in order on "提交" and sent to the recruitment server as a new resume
// (isCreation) or as a change of resumeId.
//
// The opener sets the properties before pushing; the template's set-up
// (setUpTemplate, after the base's in viewDidLoad) builds the groups and reads
// bean. The save request holds "recruitType", "type", every choice as its
// value (an unset optional choice as its unset value, -9999 for most), every
// date as "yyyy-MM-dd" in the device's time zone or "", every text as typed
// (e-mail and mobile without spaces; the field keeps that form) and "Id" when
// changing. Checks stop at the first failing row, show it in a failure tip and,
// once the tip closes, bring the row into view and shake it: a required row
// left empty, a text longer than its limit, a mobile number or e-mail address
// that was typed and is not one (an empty optional one passes), a work end
// before its start (on the end row; the same day passes).
//
// An identity-card number ("身份证" chosen as the document type, 18
// characters, digits with a last "x" or "X") fills the birth date with the
// date it holds when that is a real calendar day. Leaving with changed rows on
// screen asks first. Main thread only.
class ResumeEditVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate, public TextFieldObserver {
public:
    // The form of a resume kind (recruit type 1 social / 0 campus, type 1
    // non-art / 2 art), made with its template; null for any other pair.
    static std::shared_ptr<ResumeEditVC> formForRecruitType(std::int64_t recruitType, std::int64_t type);

    bool isCreation = false;
    std::int64_t recruiteType = 0;
    std::int64_t type = 0;
    std::int64_t resumeId = 0;
    std::vector<std::shared_ptr<FieldGroupObj>> groups;
    double cellTitleWidth = 80;
    Json bean;  // the resume's values by server key; null: none
    std::weak_ptr<ResumePreviewVC> previewVC;

    const std::shared_ptr<InputTableView>& tableView() const { return tableView_; }
    std::shared_ptr<FieldObj> pasportTypeField() const { return pasportTypeField_.lock(); }
    std::shared_ptr<FieldObj> birthDateField() const { return birthDateField_.lock(); }
    const std::optional<NSIndexPath>& birthDateIndexPath() const { return birthDateIndexPath_; }
    const std::shared_ptr<UIButton>& commitButton() const { return commitButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    void onTouchCommit();
    void onTouchBack() override;
    void didEndEditing(const std::shared_ptr<CellTextField>& textField) override;

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;

protected:
    // The template's part of the set-up: title, cellTitleWidth, groups, bean.
    virtual void setUpTemplate() {}

private:
    struct CheckError {
        std::string title;
        std::optional<std::string> subTitle;
        NSIndexPath indexPath;
    };
    // The parameters to send, or the first failing row.
    std::optional<CheckError> checkFields(Json& parameters);
    void showCheckError(const CheckError& error);
    void bringIntoViewAndShake(NSIndexPath indexPath);
    void save(Json parameters);

    std::shared_ptr<InputTableView> tableView_;
    std::shared_ptr<UIButton> commitButton_;
    std::weak_ptr<FieldObj> pasportTypeField_;
    std::weak_ptr<FieldObj> birthDateField_;
    std::optional<NSIndexPath> birthDateIndexPath_;
};

// The four forms: title, title column of 105 points and the one group of
// their kind, filled from bean (see makeResumeFormGroup, readResumeBean).
class ResumeTemplateEditVC : public ResumeEditVC {
public:
    explicit ResumeTemplateEditVC(ResumeKind kind) : kind_(kind) {}
    ResumeKind kind() const { return kind_; }

protected:
    void setUpTemplate() override;

private:
    ResumeKind kind_;
};

class SocialOthersEditVC : public ResumeTemplateEditVC {  // "社招非美术类简历"
public:
    SocialOthersEditVC() : ResumeTemplateEditVC(ResumeKind::SocialNonArt) {}
};
class SocialArtEditVC : public ResumeTemplateEditVC {  // "社招美术类简历"
public:
    SocialArtEditVC() : ResumeTemplateEditVC(ResumeKind::SocialArt) {}
};
class CampustOthersEditVC : public ResumeTemplateEditVC {  // "校招非美术类简历"
public:
    CampustOthersEditVC() : ResumeTemplateEditVC(ResumeKind::CampusNonArt) {}
};
class CampusAritEditVC : public ResumeTemplateEditVC {  // "校招美术类简历"
public:
    CampusAritEditVC() : ResumeTemplateEditVC(ResumeKind::CampusArt) {}
};
