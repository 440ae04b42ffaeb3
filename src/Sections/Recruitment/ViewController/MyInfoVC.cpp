#include "Sections/Recruitment/ViewController/MyInfoVC.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<FieldObj> infoField(const char* key, const char* title, std::int32_t kind,
                                    std::int32_t dataType = TextDataTypePlain, std::int64_t maxLength = -1) {
    auto field = std::make_shared<FieldObj>();
    field->key = key;
    field->title = title;
    field->fieldType = kind;
    field->textDataType = dataType;
    field->maxTextValueLength = maxLength;
    field->textValue = "";
    return field;
}

void resignFocus(const std::shared_ptr<InputTableView>& table) {
    if (!table) return;
    if (auto responder = table->fstResponder()) responder->resignFirstResponder();
}

}  // namespace

void MyInfoVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("我的信息");
    passportField_ = infoField("passport", "通行证", FieldTypeText);
    nameField_ = infoField("userName", "姓名", FieldTypeText, TextDataTypePlain, 15);
    genderField_ = infoField("sex", "性别", FieldTypeList);
    genderField_->listItems = {ListItemObj::itemWithTitle("男", 1, ""), ListItemObj::itemWithTitle("女", 2, "")};
    mobileField_ = infoField("mobilePhone", "手机号码", FieldTypeText, TextDataTypeMobile);
    emailField_ = infoField("email", "邮箱", FieldTypeText, TextDataTypeEmail, 140);
    workingYearField_ = infoField("workYear", "工作年限", FieldTypeList);
    workingYearField_->listItems = BaseData::share()->workingYears;
    eduLevelField_ = infoField("highDegreeStr", "最高学历", FieldTypeList);
    schoolField_ = infoField("highSchool", "最高学校", FieldTypeText, TextDataTypePlain, 33);
    fields_ = {passportField_, nameField_,        genderField_,   mobileField_,
               emailField_,    workingYearField_, eduLevelField_, schoolField_};

    const auto self = NSObject::self<MyInfoVC>();
    const std::weak_ptr<MyInfoVC> weak = self;
    ZUNProgressHUD::show();
    PersonalInts::share()->getMyInfoWithBlock([weak](const Json& bean, const Json& degrees, const auto&) {
        ZUNProgressHUD::dismiss();
        const auto screen = weak.lock();
        if (!screen || !bean.is_object()) return;
        screen->myInfo_ = bean;
        screen->setInfoValue();
        if (degrees.is_array()) {
            for (const auto& degree : degrees) {
                screen->eduLevelField_->listItems.push_back(
                    ListItemObj::itemWithTitle(stringForKey(degree, "name"), integerForKey(degree, "id"), ""));
            }
        }
        if (screen->tableView_) screen->tableView_->reloadData();
    });

    tableView_ = std::make_shared<InputTableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setSeparatorStyle(0);
    tableView_->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(tableView_);

    resetBtn_ = makeNavigationTitleButton(self, "重置", bindWeak(weak, &MyInfoVC::onTouchReset));
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(resetBtn_));

    const auto theme = HRResource::share();
    bar_ = BottomButtonBar::make(*view(), self, "提交", theme->buttonColor(), theme->lagerFont,
                                 bindWeak(weak, &MyInfoVC::onTouchSubmmit));
}

void MyInfoVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double above = bar_.layout(bounds, 8);
    if (tableView_) tableView_->setFrame(CGRectMake(0, 0, bounds.size.width, above));
}

void MyInfoVC::setInfoValue() {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& field : {passportField_, nameField_, mobileField_, emailField_, schoolField_}) {
        field->textValue = stringForKey(myInfo_, field->key);
    }
    for (const auto& field : {genderField_, workingYearField_, eduLevelField_}) {
        field->intergerValue = integerForKey(myInfo_, field->key);
    }
}

NSInteger MyInfoVC::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(fields_.size());
}

std::shared_ptr<UITableViewCell> MyInfoVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& field = fields_.at(static_cast<size_t>(indexPath.row));
    std::shared_ptr<TitleValueCell> cell;
    if (field->fieldType == FieldTypeText) {
        auto text = std::dynamic_pointer_cast<TextFieldCell>(tableView.dequeueReusableCellWithIdentifier("textCell"));
        if (!text) {
            text = std::make_shared<TextFieldCell>(UITableViewCellStyleDefault, "textCell");
            text->setSelectionStyle(UITableViewCellSelectionStyleNone);
            text->valueTf()->setTableView(tableView_);
        }
        text->setField(field);
        text->valueTf()->setEnabled(field->key != "passport");
        cell = text;
    } else {
        auto list = std::dynamic_pointer_cast<ListCell>(tableView.dequeueReusableCellWithIdentifier("listCell"));
        if (!list) list = std::make_shared<ListCell>(UITableViewCellStyleDefault, "listCell");
        list->setField(field);
        list->contextView = view();
        cell = list;
    }
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = indexPath.row == static_cast<NSInteger>(fields_.size()) - 1;
    cell->setNeedsLayout();
    return cell;
}

void MyInfoVC::onTouchReset() {
    ZUN_ASSERT_MAIN_THREAD();
    resignFocus(tableView_);
    setInfoValue();
    if (tableView_) tableView_->reloadData();
}

void MyInfoVC::onTouchSubmmit() {
    ZUN_ASSERT_MAIN_THREAD();
    resignFocus(tableView_);
    for (size_t row = 0; row < fields_.size(); ++row) {
        auto& field = *fields_[row];
        if (field.fieldType != FieldTypeText) continue;
        std::string message;
        switch (checkTextField(field)) {
            case TextFieldProblem::None:
                continue;
            case TextFieldProblem::Missing:
                message = "请输入" + field.title;
                break;
            case TextFieldProblem::TooLong:
                message = field.title + "不能大于" + std::to_string(field.maxTextValueLength) + "个字符";
                break;
            case TextFieldProblem::Mobile:
                message = "请输入格式正确的手机号码";
                break;
            case TextFieldProblem::Email:
                message = "请输入格式正确的邮箱地址";
                break;
        }
        const std::weak_ptr<MyInfoVC> weak = NSObject::self<MyInfoVC>();
        const auto path = NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0);
        HRTipsView::showTips(message, std::nullopt, {"关闭"}, 3, [weak, path](long) {
            const auto screen = weak.lock();
            if (screen && screen->tableView_) bringRowIntoViewAndShake(*screen->tableView_, path);
        });
        return;
    }
    const Json parameters = {
        {"userName", nameField_->textValue.value_or("")},      {"sex", genderField_->intergerValue},
        {"mobilePhone", mobileField_->textValue.value_or("")}, {"email", emailField_->textValue.value_or("")},
        {"workYear", workingYearField_->intergerValue},        {"highDegreeStr", eduLevelField_->intergerValue},
        {"highSchool", schoolField_->textValue.value_or("")}};
    ZUNProgressHUD::show();
    PersonalInts::share()->updateMyInfoWithParams(parameters, [](bool success, const PersonalInts::Message& message) {
        ZUNProgressHUD::dismiss();
        const bool failed = !success && message && !message->empty();
        HRTipsView::showTips(success ? std::string("更新个人信息成功") : message.value_or(""), std::nullopt,
                             failed ? 2 : 1);
    });
}
