#include "Sections/Recruitment/ViewController/FeedbackVC.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// A white rounded card: the cell's bounds inset by 15 and 4.
void makeCard(UITableViewCell& cell, double cornerRadius) {
    const CGSize size = cell.bounds().size;
    cell.contentView()->setFrame(CGRectMake(15, 4, size.width - 30, size.height - 8));
    cell.contentView()->setBackgroundColor(UIColor::whiteColor());
    cell.contentView()->layer()->setCornerRadius(cornerRadius);
    cell.contentView()->layer()->setBorderWidth(0);
    cell.contentView()->setClipsToBounds(true);
}

void clearCell(UITableViewCell& cell) {
    cell.setBackgroundColor(UIColor::clearColor());
    cell.contentView()->setBackgroundColor(UIColor::clearColor());
    cell.setSelectionStyle(UITableViewCellSelectionStyleNone);
}

}  // namespace

// MARK: cells

FeedbackButtonCell::FeedbackButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ListCell(style, std::move(reuseIdentifier)) {
    clearCell(*this);
}

void FeedbackButtonCell::layoutSubviews() {
    showDisclosure = false;
    ListCell::layoutSubviews();
    makeCard(*this, 5);
    textLabel()->setText(std::nullopt);
    const CGSize size = contentView()->bounds().size;
    valueBtn()->setFrame(CGRectMake(5, 4, size.width - 10, size.height - 8));
    valueBtn()->setBackgroundColor(UIColor::whiteColor());
    valueBtn()->layer()->setCornerRadius(3);
    valueBtn()->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    bottomLine()->setHidden(true);
}

FeedbackTextFieldCell::FeedbackTextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TextFieldCell(style, std::move(reuseIdentifier)) {
    clearCell(*this);
}

void FeedbackTextFieldCell::layoutSubviews() {
    TextFieldCell::layoutSubviews();
    makeCard(*this, 3);
    textLabel()->setText(std::nullopt);
    const CGSize size = contentView()->bounds().size;
    valueTf()->setFrame(CGRectMake(5, 4, size.width - 10, size.height - 8));
    valueTf()->setTextAlignment(NSTextAlignmentLeft);
    bottomLine()->setHidden(true);
}

FeedbackTextViewCell::FeedbackTextViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textView_ = std::make_shared<CellTextView>();
    textView_->setBackgroundColor(UIColor::whiteColor());
    textView_->layer()->setCornerRadius(3);
    textView_->setClipsToBounds(true);
    contentView()->addSubview(textView_);
}

void FeedbackTextViewCell::observeTextView(const std::shared_ptr<FeedbackTextViewCell>& self) {
    textView_->observer = self;
}

void FeedbackTextViewCell::setField(const std::shared_ptr<FieldObj>& field) {
    field_ = field;
    if (field) textView_->setText(field->textValue.value_or(""));
}

void FeedbackTextViewCell::textViewDidEndEditing(const std::shared_ptr<CellTextView>& view) {
    if (view != textView_) return;
    if (auto field = field_.lock()) field->textValue = textView_->text();
}

void FeedbackTextViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    makeCard(*this, 5);
    const CGSize size = contentView()->bounds().size;
    textView_->setFrame(CGRectMake(5, 4, size.width - 10, size.height - 8));
}

// MARK: screen

std::string FeedbackVC::informationText() {
    const auto email = BaseData::share()->feedBackEmail;
    if (email && !email->empty()) return "您的反馈有助于我们的改进，谢谢您的支持！\n联系邮箱" + *email;
    return "您的反馈有助于我们的改进，谢谢您的支持！";
}

void FeedbackVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    const auto& categories = BaseData::share()->feedbackTypes;
    typeField_ = std::make_shared<FieldObj>();
    typeField_->fieldType = FieldTypeList;
    typeField_->title = "问题类别";
    typeField_->listItems = categories;
    typeField_->intergerValue = categories.empty() ? 0 : categories.front()->intergerValue;
    if (!categories.empty()) typeField_->textValue = categories.front()->title;
    emailField_ = std::make_shared<FieldObj>();
    emailField_->textDataType = TextDataTypeEmail;
    emailField_->textValue = AppInfo::share()->bindedPassport();
    contentField_ = std::make_shared<FieldObj>();
    contentField_->textValue = "";

    const auto self = NSObject::self<FeedbackVC>();
    tableView_ = std::make_shared<InputTableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    const std::weak_ptr<FeedbackVC> weak = self;
    const auto theme = HRResource::share();
    bar_ = BottomButtonBar::make(*view(), self, "提交", theme->themeColor, theme->lagerFont,
                                 bindWeak(weak, &FeedbackVC::onTouchSubmit));
}

void FeedbackVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double above = bar_.layout(bounds, 5);
    if (tableView_) tableView_->setFrame(CGRectMake(0, 0, bounds.size.width, above));
}

NSInteger FeedbackVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    return section == 3 ? 1 : 2;
}

CGFloat FeedbackVC::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 3) {
        const auto email = BaseData::share()->feedBackEmail;
        return email && !email->empty() ? 33 : 17;
    }
    if (indexPath.row == 0) return 20;
    return indexPath.section == 2 ? 120 : 45;
}

std::shared_ptr<UIView> FeedbackVC::viewForHeaderInSection(UITableView& tableView, NSInteger section) {
    auto header = std::make_shared<UIView>(
        CGRectMake(0, 0, tableView.bounds().size.width, heightForHeaderInSection(tableView, section)));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> FeedbackVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string identifier =
        "FeedbackCell_" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    if (auto reused = tableView.dequeueReusableCellWithIdentifier(identifier)) {
        if (auto text = std::dynamic_pointer_cast<FeedbackTextViewCell>(reused)) text->setField(contentField_);
        if (auto mail = std::dynamic_pointer_cast<FeedbackTextFieldCell>(reused)) mail->setField(emailField_);
        if (auto type = std::dynamic_pointer_cast<FeedbackButtonCell>(reused)) type->setField(typeField_);
        return reused;
    }
    const auto theme = HRResource::share();
    if (indexPath.section < 3 && indexPath.row == 1) {
        switch (indexPath.section) {
            case 0: {
                auto cell = std::make_shared<FeedbackButtonCell>(UITableViewCellStyleDefault, identifier);
                cell->contextView = view();
                cell->setField(typeField_);
                return cell;
            }
            case 1: {
                auto cell = std::make_shared<FeedbackTextFieldCell>(UITableViewCellStyleDefault, identifier);
                cell->valueTf()->setTableView(tableView_);
                cell->setField(emailField_);
                return cell;
            }
            default: {
                auto cell = std::make_shared<FeedbackTextViewCell>(UITableViewCellStyleDefault, identifier);
                cell->observeTextView(cell);
                cell->textView()->setTableView(tableView_);
                cell->setField(contentField_);
                return cell;
            }
        }
    }
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
    clearCell(*cell);
    if (indexPath.section == 3) {
        cell->textLabel()->setFont(theme->smallFont);
        cell->textLabel()->setTextColor(UIColor::lightGrayColor());
        cell->textLabel()->setNumberOfLines(0);
        cell->textLabel()->setText(informationText());
    } else {
        static const char* const labels[] = {"问题类别", "您的邮箱", "您的反馈"};
        cell->textLabel()->setFont(theme->font);
        cell->textLabel()->setTextColor(UIColor::blackColor());
        cell->textLabel()->setText(labels[indexPath.section]);
    }
    return cell;
}

std::optional<std::string> feedbackProblem(std::int64_t type, const std::string& missingType, const std::string& email,
                                           const std::string& content) {
    if (type == kFeedbackNoCategory) return missingType;
    if (email.empty()) return std::string("请输入您的邮箱");
    if (!Functions::isEmailAddress(email)) return std::string("邮箱格式不正确");
    if (content.empty()) return std::string("请输入要反馈的问题或建议");
    return std::nullopt;
}

void submitFeedback(std::int64_t type, const std::string& email, const std::string& content,
                    std::function<void()> sent) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::show();
    PersonalInts::share()->submitFeedbackWithType(
        type, email, content, [sent = std::move(sent)](bool success, const PersonalInts::Message&) {
            ZUNProgressHUD::dismiss();
            if (!success) {
                HRTipsView::showTips("反馈失败", std::nullopt, 2);
                return;
            }
            if (sent) sent();
            NSNotificationCenter::defaultCenter()->postNotificationName(kRefreshFeddbacksNotification);
            HRTipsView::showTips("反馈成功", std::string("感谢您对我们工作的支持！"), 1);
        });
}

void FeedbackVC::onTouchSubmit() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto responder = tableView_->fstResponder()) responder->resignFirstResponder();
    const std::string email = emailField_->textValue.value_or("");
    const std::string content = contentField_->textValue.value_or("");
    if (const auto problem = feedbackProblem(typeField_->intergerValue, "请选择问题类别", email, content)) {
        HRTipsView::showTips(*problem, std::nullopt, 3);
        return;
    }
    const std::weak_ptr<FeedbackVC> weak = NSObject::self<FeedbackVC>();
    submitFeedback(typeField_->intergerValue, email, content, [weak] {
        if (auto screen = weak.lock()) {
            screen->contentField_->textValue = "";
            screen->tableView_->reloadData();
        }
    });
}
