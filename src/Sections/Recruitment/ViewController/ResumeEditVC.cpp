#include "Sections/Recruitment/ViewController/ResumeEditVC.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Sections/Recruitment/ViewController/ResumePreviewVC.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kDayFormat = "yyyy-MM-dd";
constexpr double kRowHeight = 50;
constexpr double kSectionGap = 10;

std::string withoutColons(std::string title) {
    static const std::string colon = "：";
    for (auto at = title.find(colon); at != std::string::npos; at = title.find(colon, at))
        title.erase(at, colon.size());
    return title;
}

std::string rowIdentifier(const char* name, const char* separator, NSIndexPath indexPath) {
    return name + std::to_string(indexPath.section) + separator + std::to_string(indexPath.row);
}

// The birth day an 18-character identity-card number holds (characters 6 to
// 13, "yyyyMMdd"), as milliseconds at midnight in the device's time zone;
// none unless it is a real calendar day.
std::optional<std::int64_t> birthDayOfIdentityCard(const std::string& digits) {
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyyMMdd");
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    const auto date = formatter.dateFromString(digits);
    if (!date) return std::nullopt;
    return static_cast<std::int64_t>(date->timeIntervalSince1970()) * 1000;
}

void popScreen(UIViewController& screen) {
    if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace

std::shared_ptr<ResumeEditVC> ResumeEditVC::formForRecruitType(std::int64_t recruitType, std::int64_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto kind = resumeFormKind(recruitType, type);
    if (!kind) return nullptr;
    switch (*kind) {
        case ResumeKind::SocialNonArt:
            return std::make_shared<SocialOthersEditVC>();
        case ResumeKind::SocialArt:
            return std::make_shared<SocialArtEditVC>();
        case ResumeKind::CampusNonArt:
            return std::make_shared<CampustOthersEditVC>();
        case ResumeKind::CampusArt:
            return std::make_shared<CampusAritEditVC>();
    }
    return nullptr;
}

void ResumeEditVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    groups.clear();
    cellTitleWidth = 80;

    const auto self = NSObject::self<ResumeEditVC>();
    tableView_ = std::make_shared<InputTableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    view()->addSubview(tableView_);

    const std::weak_ptr<ResumeEditVC> weak = self;
    commitButton_ = makeNavigationTitleButton(self, "提交", bindWeak(weak, &ResumeEditVC::onTouchCommit));
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(commitButton_));

    setUpTemplate();
}

void ResumeEditVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

void ResumeEditVC::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidAppear(animated);
    // Values set in code (the birth date, late data) show.
    if (tableView_) tableView_->reloadData();
}

// MARK: rows

NSInteger ResumeEditVC::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(groups.size());
}

NSInteger ResumeEditVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section < 0 || static_cast<size_t>(section) >= groups.size() || !groups[section]) return 0;
    return static_cast<NSInteger>(groups[section]->fields.size());
}

CGFloat ResumeEditVC::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return kRowHeight;
}

CGFloat ResumeEditVC::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 0 ? 0 : kSectionGap;
}

std::shared_ptr<UIView> ResumeEditVC::viewForHeaderInSection(UITableView& tableView, NSInteger) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.frame().size.width, kSectionGap));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> ResumeEditVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& field = groups.at(indexPath.section)->fields.at(indexPath.row);
    field->title = withoutColons(field->title);
    const auto self = NSObject::self<ResumeEditVC>();

    std::shared_ptr<TitleValueCell> cell;
    switch (field->fieldType) {
        case FieldTypeText: {
            const auto identifier = rowIdentifier("TextFieldCell", "_", indexPath);
            cell = std::dynamic_pointer_cast<TitleValueCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
            if (!cell) {
                auto textCell = std::make_shared<TextFieldCell>(UITableViewCellStyleDefault, identifier);
                textCell->setSelectionStyle(UITableViewCellSelectionStyleNone);
                textCell->valueTf()->setTableView(tableView_);
                if (field->title == "证件号码") textCell->valueTf()->addObserver(self);
                cell = textCell;
                cell->titleWidth = cellTitleWidth;
            }
            break;
        }
        case FieldTypeList: {
            const auto identifier = rowIdentifier("ListCell", "_", indexPath);
            cell = std::dynamic_pointer_cast<TitleValueCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
            if (!cell) {
                auto listCell = std::make_shared<ListCell>(UITableViewCellStyleDefault, identifier);
                listCell->contextView = view();
                if (field->title == "证件类型") pasportTypeField_ = field;
                cell = listCell;
                cell->titleWidth = cellTitleWidth;
            }
            break;
        }
        case FieldTypeDate: {
            const auto identifier = rowIdentifier("DateCell", "", indexPath);
            cell = std::dynamic_pointer_cast<TitleValueCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
            if (!cell) {
                auto dateCell = std::make_shared<DateCell>(UITableViewCellStyleDefault, identifier);
                dateCell->contextView = view();
                if (field->title == "出生日期") {
                    birthDateField_ = field;
                    birthDateIndexPath_ = indexPath;
                }
                cell = dateCell;
                cell->titleWidth = cellTitleWidth;
            }
            break;
        }
        default: {
            // The forms hold no other kinds; such a row shows its title only.
            const auto identifier = rowIdentifier("TitleValueCell", "_", indexPath);
            cell = std::dynamic_pointer_cast<TitleValueCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
            if (!cell) cell = std::make_shared<TitleValueCell>(UITableViewCellStyleDefault, identifier);
            break;
        }
    }
    cell->setField(field);
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = indexPath.row == numberOfRowsInSection(tableView, indexPath.section) - 1;
    cell->setNeedsLayout();
    return cell;
}

// MARK: birth date from an identity card

void ResumeEditVC::didEndEditing(const std::shared_ptr<CellTextField>& textField) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string text = textField ? textField->text() : std::string();
    const auto typeField = pasportTypeField();
    const auto birthField = birthDateField();
    if (text.empty() || !typeField || typeField->textValue != "身份证" || !birthField) return;
    static const std::regex identityCard(R"(^(\d{14}|\d{17})(\d|[xX])$)");
    if (!std::regex_match(text, identityCard)) return;
    // A 15-digit number holds a two-digit year: nothing to fill from it.
    if (text.size() != 18) return;
    const std::string digits = text.substr(6, 8);
    const auto milliseconds = birthDayOfIdentityCard(digits);
    if (!milliseconds) return;
    birthField->textValue = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
    birthField->longlongValue = *milliseconds;
    if (!birthDateIndexPath_ || !tableView_) return;
    if (auto cell = std::dynamic_pointer_cast<DateCell>(tableView_->cellForRowAtIndexPath(*birthDateIndexPath_))) {
        cell->valueBtn()->setSelected(true);
        cell->valueBtn()->setTitle(*birthField->textValue, UIControlStateNormal);
        cell->setNeedsLayout();
    }
}

// MARK: saving

std::optional<ResumeEditVC::CheckError> ResumeEditVC::checkFields(Json& parameters) {
    std::shared_ptr<FieldObj> startDate;
    std::shared_ptr<FieldObj> endDate;
    NSIndexPath endRow;
    for (size_t section = 0; section < groups.size(); ++section) {
        const auto& fields = groups[section]->fields;
        for (size_t row = 0; row < fields.size(); ++row) {
            const auto& field = fields[row];
            const auto here =
                NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), static_cast<NSInteger>(section));
            switch (field->fieldType) {
                case FieldTypeList:
                    if (field->mustInput && !field->hasChoice()) return CheckError{"请选择" + field->title, {}, here};
                    parameters[field->key] = field->intergerValue;
                    break;
                case FieldTypeDate:
                    if (field->key == "startDate") startDate = field;
                    if (field->key == "endDate") {
                        endDate = field;
                        endRow = here;
                    }
                    if (field->hasDate()) {
                        field->textValue = Functions::dateStringFromLongLongTime(field->longlongValue, kDayFormat);
                    } else if (field->mustInput) {
                        return CheckError{"请选择" + field->title, {}, here};
                    } else {
                        field->textValue = "";
                    }
                    parameters[field->key] = field->textValue.value_or("");
                    break;
                case FieldTypeText:
                    switch (checkTextField(*field)) {
                        case TextFieldProblem::Missing:
                            return CheckError{"请输入" + field->title, {}, here};
                        case TextFieldProblem::TooLong:
                            return CheckError{
                                "输入错误",
                                field->title + "不能大于" + std::to_string(field->maxTextValueLength) + "个字符", here};
                        case TextFieldProblem::Mobile:
                            return CheckError{"请输入格式正确的手机号码", {}, here};
                        case TextFieldProblem::Email:
                            return CheckError{"请输入格式正确的邮箱地址", {}, here};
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
    if (startDate && endDate && startDate->hasDate() && endDate->hasDate() &&
        endDate->longlongValue < startDate->longlongValue) {
        return CheckError{"输入错误", std::string("工作结束时间不能早于开始时间"), endRow};
    }
    return std::nullopt;
}

void ResumeEditVC::onTouchCommit() {
    ZUN_ASSERT_MAIN_THREAD();
    if (tableView_) {
        if (auto responder = tableView_->fstResponder()) responder->resignFirstResponder();
    }
    Json parameters = Json::object();
    parameters["recruitType"] = recruiteType;
    parameters["type"] = type;
    if (const auto error = checkFields(parameters)) {
        showCheckError(*error);
        return;
    }
    save(std::move(parameters));
}

void ResumeEditVC::showCheckError(const CheckError& error) {
    const std::weak_ptr<ResumeEditVC> weak = NSObject::self<ResumeEditVC>();
    const auto row = error.indexPath;
    HRTipsView::showTips(error.title, error.subTitle, {}, 3, bindWeak(weak, &ResumeEditVC::bringIntoViewAndShake, row));
}

void ResumeEditVC::bringIntoViewAndShake(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tableView_) bringRowIntoViewAndShake(*tableView_, indexPath);
}

void ResumeEditVC::save(Json parameters) {
    const std::weak_ptr<ResumeEditVC> weak = NSObject::self<ResumeEditVC>();
    ZUNProgressHUD::show();
    if (isCreation) {
        PersonalInts::share()->createResume(parameters,
                                            [weak](std::int64_t newId, const PersonalInts::Message& message) {
                                                ZUNProgressHUD::dismiss();
                                                const auto screen = weak.lock();
                                                if (!screen) return;
                                                if (newId < 0) {
                                                    HRTipsView::showTips(message.value_or(""), std::nullopt, 3);
                                                    return;
                                                }
                                                const auto list = AppInfo::share()->resumesVC();
                                                const auto navigation = screen->navigationController();
                                                if (auto refreshing = std::dynamic_pointer_cast<ResumeRefreshing>(list))
                                                    refreshing->refresh();
                                                if (list && navigation) {
                                                    navigation->popToViewController(list, true);
                                                } else {
                                                    popScreen(*screen);
                                                }
                                                HRTipsView::showTips("创建简历成功", std::nullopt, 1);
                                            });
        return;
    }
    parameters["Id"] = resumeId;
    PersonalInts::share()->updateResume(parameters, [weak](bool success, const PersonalInts::Message& message) {
        ZUNProgressHUD::dismiss();
        const auto screen = weak.lock();
        if (!screen) return;
        if (!success) {
            HRTipsView::showTips(message.value_or(""), std::nullopt, 3);
            return;
        }
        if (auto preview = screen->previewVC.lock()) preview->refresh();
        popScreen(*screen);
    });
}

// MARK: leaving

void ResumeEditVC::onTouchBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (tableView_) {
        if (auto responder = tableView_->fstResponder()) responder->resignFirstResponder();
    }
    bool changed = false;
    for (size_t section = 0; section < groups.size() && !changed; ++section) {
        for (size_t row = 0; row < groups[section]->fields.size() && !changed; ++row) {
            const auto cell = std::dynamic_pointer_cast<TitleValueCell>(tableView_->cellForRowAtIndexPath(
                NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), static_cast<NSInteger>(section))));
            changed = cell && cell->valueChanged();
        }
    }
    if (!changed) {
        BaseVC::onTouchBack();
        return;
    }
    const std::weak_ptr<ResumeEditVC> weak = NSObject::self<ResumeEditVC>();
    HRTipsView::showTips("请确认", std::string("如果返回，修改过的数据将不会提交到服务器"), {"取消", "仍要返回"}, 5,
                         [weak](long answer) {
                             if (answer != 1) return;
                             if (auto screen = weak.lock()) screen->BaseVC::onTouchBack();
                         });
}

// MARK: templates

void ResumeTemplateEditVC::setUpTemplate() {
    ZUN_ASSERT_MAIN_THREAD();
    setTitle(resumeFormTitle(kind_));
    cellTitleWidth = 105;
    auto group = makeResumeFormGroup(kind_, *BaseData::share());
    if (!bean.is_null()) readResumeBean(*group, bean);
    groups.push_back(std::move(group));
}
