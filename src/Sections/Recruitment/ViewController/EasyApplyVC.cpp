#include "Sections/Recruitment/ViewController/EasyApplyVC.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// A row's title in a message, without the colon the row shows it with.
std::string titleOf(const FieldObj& field) {
    static const std::string colon = "：";
    std::string title = field.title;
    if (title.size() >= colon.size() && title.compare(title.size() - colon.size(), colon.size(), colon) == 0)
        title.resize(title.size() - colon.size());
    return title;
}

std::shared_ptr<FieldObj> quickField(const char* key, const char* title, std::int32_t kind, bool required,
                                     std::int32_t dataType = TextDataTypePlain) {
    auto field = std::make_shared<FieldObj>();
    field->key = key;
    field->title = title;
    field->fieldType = kind;
    field->textDataType = dataType;
    field->mustInput = required;
    field->textValue = kind == FieldTypeText ? "" : "请选择";
    return field;
}

}  // namespace

void EasyApplyVC::setUpTemplate() {
    ZUN_ASSERT_MAIN_THREAD();
    cellTitleWidth = 105;
    setTitle("信息填写");
    const auto options = BaseData::share();
    auto group = std::make_shared<FieldGroupObj>();
    auto add = [&group](std::shared_ptr<FieldObj> field) {
        group->fields.push_back(field);
        return field;
    };
    add(quickField("name", "姓名：", FieldTypeText, true));
    add(quickField("gender", "性别：", FieldTypeList, true))->listItems = {ListItemObj::itemWithTitle("男", 0, ""),
                                                                           ListItemObj::itemWithTitle("女", 1, "")};
    add(quickField("mobilePhone", "手机号码：", FieldTypeText, true, TextDataTypeMobile));
    add(quickField("email", "邮箱：", FieldTypeText, true, TextDataTypeEmail));
    add(quickField("highSchool", "最高学历学校：", FieldTypeText, true));
    auto degree = add(quickField("highDegree", "最高学历：", FieldTypeList, true));
    if (type == kNonArtResume) degree->listItems = options->eduLevels;
    if (type == kArtResume) degree->listItems = options->msEduLevels;
    passportTypeField_ = add(quickField("paperType", "证件类型：", FieldTypeList, false));
    // The form's own list: the shared option list stays as it is.
    passportTypeField_->listItems = {ListItemObj::itemWithTitle("请选择", kFieldUnsetInteger, "")};
    const auto& papers = type == kNonArtResume ? options->paperTypes
                         : type == kArtResume  ? options->msPaperTypes
                                               : BaseData::Items{};
    passportTypeField_->listItems.insert(passportTypeField_->listItems.end(), papers.begin(), papers.end());
    passportNumField_ = add(quickField("paperNum", "证件号码：", FieldTypeText, false));
    add(quickField("unit", "目前工作单位：", FieldTypeText, false));
    add(quickField("jobName", "目前职位名称：", FieldTypeText, false));
    add(quickField("startDate", "任职开始时间：", FieldTypeDate, false));
    add(quickField("endDate", "任职结束时间：", FieldTypeDate, false));
    groups.push_back(std::move(group));
}

void EasyApplyVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ResumeEditVC::viewDidLoad();
    const auto self = NSObject::self<EasyApplyVC>();
    const std::weak_ptr<EasyApplyVC> weak = self;
    ZUNProgressHUD::show();
    PersonalInts::share()->getMyInfoWithBlock([weak](const Json& bean, const Json&, const auto&) {
        ZUNProgressHUD::dismiss();
        if (auto screen = weak.lock()) screen->fillFromInfo(bean);
    });

    applyButton_ = makeNavigationTitleButton(self, "投递", bindWeak(weak, &EasyApplyVC::onTouchApply));
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(applyButton_));
}

std::shared_ptr<FieldObj> EasyApplyVC::field(const std::string& key) const {
    for (const auto& group : groups) {
        for (const auto& field : group->fields) {
            if (field->key == key) return field;
        }
    }
    return nullptr;
}

void EasyApplyVC::fillFromInfo(const Json& info) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!info.is_object()) return;
    const std::pair<const char*, const char*> texts[] = {
        {"name", "userName"}, {"email", "email"}, {"mobilePhone", "mobilePhone"}, {"highSchool", "highSchool"}};
    for (const auto& [key, infoKey] : texts) {
        if (auto target = field(key)) target->textValue = stringForKey(info, infoKey);
    }
    const auto chooseValue = [](FieldObj& target, std::int64_t value) {
        for (const auto& item : target.listItems) {
            if (item->intergerValue != value) continue;
            target.intergerValue = value;
            target.textValue = item->title;
        }
    };
    if (auto gender = field("gender")) chooseValue(*gender, integerForKey(info, "sex") == 1 ? 0 : 1);
    if (auto degree = field("highDegree")) {
        const auto options = BaseData::share();
        const std::int64_t id = integerForKey(info, "highDegreeStr");
        if (type == kNonArtResume) {
            chooseValue(*degree, id);
        } else {
            const std::string title = BaseData::titleForId(id, options->eduLevels);
            for (const auto& item : options->msEduLevels) {
                if (title.empty() || item->title != title) continue;
                chooseValue(*degree, item->intergerValue);
                break;
            }
        }
    }
    // The rows on screen show the filled values and take them as their
    // starting point, so leaving without edits asks nothing.
    const auto table = tableView();
    if (!table) return;
    table->reloadData();
    table->layoutIfNeeded();
    for (size_t row = 0; !groups.empty() && row < groups[0]->fields.size(); ++row) {
        const auto cell = std::dynamic_pointer_cast<TitleValueCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)));
        if (cell) cell->rebindField(groups[0]->fields[row]);
    }
}

std::optional<std::string> EasyApplyVC::check(Json& parameters) {
    for (const auto& group : groups) {
        for (const auto& field : group->fields) {
            switch (field->fieldType) {
                case FieldTypeList:
                    if (field->hasChoice()) {
                        parameters[field->key] = field->intergerValue;
                    } else if (field->mustInput) {
                        return "请选择" + titleOf(*field);
                    }
                    break;
                case FieldTypeDate:
                    if (field->hasDate()) {
                        parameters[field->key] =
                            Functions::dateStringFromLongLongTime(field->longlongValue, "yyyy-MM-dd");
                    }
                    break;
                case FieldTypeText:
                    switch (checkTextField(*field)) {
                        case TextFieldProblem::Missing:
                            return "请输入" + titleOf(*field);
                        case TextFieldProblem::Mobile:
                            return std::string("请输入格式正确的手机号码");
                        case TextFieldProblem::Email:
                            return std::string("请输入格式正确的邮箱地址");
                        case TextFieldProblem::TooLong:  // no row has a limit
                        case TextFieldProblem::None:
                            break;
                    }
                    parameters[field->key] = field->textValue.value_or("");
                    break;
                default:
                    break;
            }
        }
    }
    const bool typeChosen = passportTypeField_ && passportTypeField_->hasChoice();
    const bool numberGiven = passportNumField_ && passportNumField_->hasText();
    if (typeChosen && !numberGiven) return std::string("请输入证件号码！");
    if (numberGiven && !typeChosen) return std::string("请选择证件型！");
    return std::nullopt;
}

void EasyApplyVC::onTouchApply() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto table = tableView()) {
        if (auto responder = table->fstResponder()) responder->resignFirstResponder();
    }
    Json parameters = {{"recruitType", recruiteType}, {"type", type}, {"positionId", positionId}};
    if (const auto problem = check(parameters)) {
        showPromptAlert(*problem);
        return;
    }
    ZUNProgressHUD::show();
    const std::weak_ptr<EasyApplyVC> weak = NSObject::self<EasyApplyVC>();
    PersonalInts::share()->easeApplyWithParams(parameters, [weak](bool success, const PersonalInts::Message& message) {
        ZUNProgressHUD::dismiss();
        const auto screen = weak.lock();
        if (!screen) return;
        if (success) {
            if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
        } else {
            showPromptAlert(message.value_or(""));
        }
        if (screen->block) screen->block(success);
    });
}
