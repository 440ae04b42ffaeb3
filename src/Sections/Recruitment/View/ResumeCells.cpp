/*
 * Sets up the rows for a resume's person data and attachments. Constructors create and style the
 * views, while the layoutSubviews overrides let the base class lay out first and then set frames,
 * so theirs win. SocialArtPersonalInfoCell ties captions, y positions and inputs together by row
 * index, an order its constructor and layout must share. ArtCampusPersonalInfoCell instead works
 * on inputs handed to it, skips those that are absent, and switches their state and look.
 */
#include "Sections/Recruitment/View/ResumeCells.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/CellTextField.h"
#include "Sections/Recruitment/View/ResumeButton.h"

namespace {

std::shared_ptr<UILabel> clearLabel(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& colour) {
    auto label = std::make_shared<UILabel>();
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

// Created on the first call and kept for the rest of the run, so the returned reference stays
// valid.
const std::shared_ptr<UIColor>& systemBlue() {
    static const auto color = UIColor::colorWithRed(0, 122.0 / 255.0, 1, 1);
    return color;
}

}  // namespace

// MARK: ResumeBaseInfoCell

ResumeBaseInfoCell::ResumeBaseInfoCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    portrait_ = std::make_shared<UIImageView>();
    portrait_->setClipsToBounds(true);
    portrait_->layer()->setBorderColor(theme->grayLineColor->CGColor());
    portrait_->layer()->setBorderWidth(AppInfo::share()->borderWidth());
    // An image view ignores touches by default; without this a recogniser put on the photo would
    // get none.
    portrait_->setUserInteractionEnabled(true);
    contentView()->addSubview(portrait_);
    resumeName_ = clearLabel(UIFont::systemFontOfSize(17), UIColor::blackColor());
    time_ = clearLabel(theme->font, UIColor::grayColor());
    completed_ = clearLabel(theme->font, theme->grayTextColor);
    for (const auto& label : {resumeName_, time_, completed_}) contentView()->addSubview(label);
}

void ResumeBaseInfoCell::layoutSubviews() {
    ItemCell::layoutSubviews();
    const double width = contentView()->frame().size.width;
    portrait_->setFrame(CGRectMake(20, 14, 55, 55));
    // Half of the 55 point side, which turns the clipped square into a circle; change both
    // together.
    portrait_->layer()->setCornerRadius(27.5);
    // 111 is the left edge of 93 plus 18 points kept free at the right. The three frames overlap
    // slightly (y 6 to 40, 34 to 55, 53 to 74); the labels' clear backgrounds keep one from
    // covering another's text.
    resumeName_->setFrame(CGRectMake(93, 6, width - 111, 34));
    time_->setFrame(CGRectMake(93, 34, width - 111, 21));
    completed_->setFrame(CGRectMake(93, 53, width - 111, 21));
}

// MARK: AppendixCell

AppendixCell::AppendixCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    textLabel()->setFont(HRResource::share()->font);
    textLabel()->setNumberOfLines(0);
}

void AppendixCell::setField(const std::shared_ptr<FieldObj>& field) {
    ZUN_ASSERT_MAIN_THREAD();
    field_ = field;
    // A null field, or one without a value, shows as empty text. The text is taken at this moment,
    // so a later change to the field's value shows only after another setField.
    textLabel()->setText(field ? field->textValue.value_or("") : std::string());
    setNeedsLayout();
}

// MARK: GetResumesCell

GetResumesCell::GetResumesCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ButtonCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    btn()->setTitle("获取简历", UIControlStateNormal);
}

void GetResumesCell::layoutSubviews() {
    ButtonCell::layoutSubviews();
    const CGSize size = bounds().size;
    contentView()->setFrame(bounds());
    // In a cell 320 wide and 44 high the button sits at x 225, y 9.5 and ends at x 310.
    btn()->setFrame(CGRectMake(size.width - 85 - 10, (size.height - 25) / 2, 85, 25));
}

// MARK: ResumeTitleLabel

void ResumeTitleLabel::didMoveToSuperview() {
    ZUN_ASSERT_MAIN_THREAD();
    UILabel::didMoveToSuperview();
    // Runs on each move between superviews, so a font, colour or alignment set before the label is
    // added is overwritten here.
    setFont(UIFont::systemFontOfSize(14));
    setTextColor(UIColor::grayColor());
    setTextAlignment(NSTextAlignmentRight);
    setBackgroundColor(UIColor::clearColor());
}

// MARK: SocialArtPersonalInfoCell

SocialArtPersonalInfoCell::SocialArtPersonalInfoCell(UITableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    nameTf = std::make_shared<CellTextField>();
    sexBtn = std::make_shared<ResumeButton>();
    birthDayBtn = std::make_shared<ResumeButton>();
    passportTypeBtn = std::make_shared<ResumeButton>();
    passportNumTf = std::make_shared<CellTextField>();
    emailTf = std::make_shared<CellTextField>();
    mobileTf = std::make_shared<CellTextField>();
    educationBtn = std::make_shared<ResumeButton>();
    companyTf = std::make_shared<CellTextField>();
    const std::pair<const char*, std::shared_ptr<UIView>> rows[] = {{"姓名：", nameTf},
                                                                    {"性别：", sexBtn},
                                                                    {"出生日期：", birthDayBtn},
                                                                    {"证件类型：", passportTypeBtn},
                                                                    {"证件号码：", passportNumTf},
                                                                    {"邮箱：", emailTf},
                                                                    {"手机号码：", mobileTf},
                                                                    {"最高学历", educationBtn},
                                                                    {"工作单位", companyTf}};
    for (const auto& [caption, input] : rows) {
        auto label = std::make_shared<ResumeTitleLabel>();
        label->setText(caption);
        captions_.push_back(label);
        // The views go on the cell itself rather than its content view, which matches the layout's
        // use of the cell's own bounds.
        addSubview(label);
        addSubview(input);
    }
}

void SocialArtPersonalInfoCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double width = bounds().size.width;
    // Caption y per row: the sex row sits at 70 (the row at 40 stays empty).
    const double captionY[] = {10, 70, 100, 130, 160, 190, 220, 250, 280};
    const std::shared_ptr<UIView> inputs[] = {nameTf,  sexBtn,   birthDayBtn,  passportTypeBtn, passportNumTf,
                                              emailTf, mobileTf, educationBtn, companyTf};
    // The loop counts captions but indexes both arrays, so a row added in the constructor needs an
    // entry at the same position in each, or the read goes past their end.
    for (size_t row = 0; row < captions_.size(); ++row) {
        captions_[row]->setFrame(CGRectMake(10, captionY[row], 75, 30));
        // The input's type picks the width: the sex button gets 91 at y 74, while in a cell 320
        // wide the name field gets 220 at y 14.
        const bool button = std::dynamic_pointer_cast<UIButton>(inputs[row]) != nullptr;
        inputs[row]->setFrame(CGRectMake(90, captionY[row] + 4, button ? 91 : width - 100, 22));
    }
}

// MARK: ArtCampusPersonalInfoCell

void ArtCampusPersonalInfoCell::setEditable(bool editable) {
    ZUN_ASSERT_MAIN_THREAD();
    // Affects the inputs assigned at this moment; one assigned later keeps its own state until the
    // next call.
    editable_ = editable;
    const auto textField = [editable](const std::shared_ptr<UITextField>& field) {
        if (!field) return;
        field->setEnabled(editable);
        field->setBorderStyle(editable ? UITextBorderStyle::RoundedRect : UITextBorderStyle::None);
    };
    const auto button = [editable](const std::shared_ptr<UIButton>& field) {
        if (!field) return;
        // ResumeButton's setEnabled already picks these title colours; the next line gives them to
        // other kinds of UIButton as well. An enabled ResumeButton turns grey on entering a
        // superview, so the blue lasts only if this runs after it is placed.
        field->setEnabled(editable);
        field->setTitleColor(editable ? systemBlue() : UIColor::blackColor(), UIControlStateNormal);
    };
    textField(nameTf);
    for (const auto& field : {degreeBtn, sexBtn, birthDayBtn, passportTypeBtn}) button(field);
    for (const auto& field : {passportNumTf, mobileTf, emailTf, schoolTf, majorTf}) textField(field);
}
