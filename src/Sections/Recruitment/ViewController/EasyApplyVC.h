#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Sections/Recruitment/ViewController/ResumeEditVC.h"

class FieldObj;
class UIButton;

// "信息填写": applying for one position with a short form instead of a stored
// resume. The opener sets recruiteType, type (1 non-art, 2 art), positionId
// and block, then pushes it. The form fills itself from the user's personal
// information (account/editInfo) when that answers, and "投递" sends
// resumePosition/applicantSmall: "recruitType", "type", "positionId", every
// chosen list value, every set date as "yyyy-MM-dd", every text.
//
// Checks, in row order, each an alert "提示" with "确定": a required row left
// empty ("请输入<title>", or "请选择<title>" for a list), a typed mobile number
// or e-mail address that is not one (spaces removed first, and the value sent
// without them); then the document pair: a type without a number
// ("请输入证件号码！") or a number without a type ("请选择证件型！"). Success pops
// the screen; a failure says the server's message and stays; block hears the
// success flag after either. The document-type options are the form's own copy
// with "请选择" (-9999) in front. Main thread only.
class EasyApplyVC : public ResumeEditVC {
public:
    std::int64_t positionId = 0;
    std::function<void(bool success)> block;

    void viewDidLoad() override;
    void onTouchApply();

    const std::shared_ptr<FieldObj>& passportTypeField() const { return passportTypeField_; }
    const std::shared_ptr<FieldObj>& passportNumField() const { return passportNumField_; }
    const std::shared_ptr<UIButton>& applyButton() const { return applyButton_; }

    // Fills the fields from the personal information record.
    void fillFromInfo(const Json& info);

protected:
    void setUpTemplate() override;

private:
    std::shared_ptr<FieldObj> field(const std::string& key) const;
    // The first failing check's message, or none with the parameters filled.
    std::optional<std::string> check(Json& parameters);

    std::shared_ptr<FieldObj> passportTypeField_;
    std::shared_ptr<FieldObj> passportNumField_;
    std::shared_ptr<UIButton> applyButton_;
};
