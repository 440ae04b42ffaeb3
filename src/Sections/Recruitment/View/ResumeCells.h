#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Recruitment/View/ButtonCell.h"
#include "Sections/Recruitment/View/FormCells.h"

class CellTextField;
class FieldObj;
class ResumeButton;
class UIImageView;

// The rows that show the person part of a resume and its attachments. Main
// thread only; t is AppInfo borderWidth (the hairline).

// The head row of the resume preview, white: a round photo (20, 14, 55 × 55,
// clipped, hairline border in the theme's line grey, touchable), the resume
// name (system 17, black), the update time (theme font, system grey) and the
// completion line (theme font, theme grey), the texts at x 93 and W − 111
// wide (W: the content view's width).
class ResumeBaseInfoCell : public ItemCell {
public:
    ResumeBaseInfoCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIImageView>& portrait() const { return portrait_; }
    const std::shared_ptr<UILabel>& resumeName() const { return resumeName_; }
    const std::shared_ptr<UILabel>& time() const { return time_; }
    const std::shared_ptr<UILabel>& completed() const { return completed_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> portrait_;
    std::shared_ptr<UILabel> resumeName_;
    std::shared_ptr<UILabel> time_;
    std::shared_ptr<UILabel> completed_;
};

// A white row showing one attachment field's text in full (theme font, no
// line limit; the screen sizes the row).
class AppendixCell : public ItemCell {
public:
    AppendixCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    std::shared_ptr<FieldObj> field() const { return field_; }
    void setField(const std::shared_ptr<FieldObj>& field);

private:
    std::shared_ptr<FieldObj> field_;
};

// A row with a small "获取简历" button (85 × 25, 10 points from the right,
// centred vertically); the content view fills the cell. The screen gives
// the button its action.
class GetResumesCell : public ButtonCell {
public:
    GetResumesCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    void layoutSubviews() override;
};

// The caption of a person row: once in a superview, system 14, system grey,
// right-aligned, clear.
class ResumeTitleLabel : public UILabel {
public:
    using UILabel::UILabel;
    void didMoveToSuperview() override;
};

// A stand-alone block of personal data of a social art resume: one caption
// (75 × 30 at x 10) and one input (22 high at x 90, 4 points below its
// caption; text fields W − 100 wide, buttons 91) per row. The user of the
// cell gives the inputs their data types and checks.
class SocialArtPersonalInfoCell : public UITableViewCell {
public:
    SocialArtPersonalInfoCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::shared_ptr<CellTextField> nameTf;
    std::shared_ptr<ResumeButton> sexBtn;
    std::shared_ptr<ResumeButton> birthDayBtn;
    std::shared_ptr<ResumeButton> passportTypeBtn;
    std::shared_ptr<CellTextField> passportNumTf;
    std::shared_ptr<CellTextField> emailTf;
    std::shared_ptr<CellTextField> mobileTf;
    std::shared_ptr<ResumeButton> educationBtn;
    std::shared_ptr<CellTextField> companyTf;
    // The captions, in row order.
    const std::vector<std::shared_ptr<ResumeTitleLabel>>& captions() const { return captions_; }

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<ResumeTitleLabel>> captions_;
};

// A stand-alone block of personal data of a campus art resume. It makes none
// of its inputs: the code that uses it supplies and places them.
// setEditable enables or disables every input: text fields get the rounded
// border while editable (none otherwise), buttons the system blue title
// (black otherwise).
class ArtCampusPersonalInfoCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    bool editable() const { return editable_; }
    void setEditable(bool editable);

    std::shared_ptr<UITextField> nameTf, passportNumTf, mobileTf, emailTf, schoolTf, majorTf;
    std::shared_ptr<UIButton> sexBtn, birthDayBtn, passportTypeBtn, degreeBtn;

private:
    bool editable_ = false;
};
