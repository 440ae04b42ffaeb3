#include "Sections/Recruitment/ViewController/ImportResumeVC.h"

#include <nlohmann/json.hpp>

#include <iterator>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeCells.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<FieldObj> importField(const char* key, const char* title, std::int32_t kind) {
    auto field = std::make_shared<FieldObj>();
    field->key = key;
    field->title = title;
    field->fieldType = kind;
    field->textValue = kind == FieldTypeList ? "请选择" : "";
    return field;
}

}  // namespace

// MARK: sites

void HRWebsVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("选择招聘网");
    const auto self = NSObject::self<HRWebsVC>();
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStyleGrouped);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
}

void HRWebsVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

NSInteger HRWebsVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    return section == 0 ? 1 : static_cast<NSInteger>(std::size(kHRWebSites));
}

std::shared_ptr<UITableViewCell> HRWebsVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("HRWebCell");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "HRWebCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    if (indexPath.section == 0) {
        cell->textLabel()->setText("快速导入您在其他网站上的简历");
        cell->imageView()->setImage(nullptr);
    } else {
        const auto& site = kHRWebSites[indexPath.row];
        cell->textLabel()->setText(site.title);
        cell->imageView()->setImage(UIImage::imageNamed(site.image));
    }
    return cell;
}

void HRWebsVC::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(std::size(kHRWebSites)))
        return;
    auto import = std::make_shared<ImportResumeVC>();
    import->resumeType = resumeType;
    import->recruitType = recruitType;
    import->type = kHRWebSites[indexPath.row].code;
    if (auto navigation = navigationController()) navigation->pushViewController(import, true);
}

// MARK: footer

ImportVCFooterView::ImportVCFooterView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    dot1_ = std::make_shared<UIView>();
    dot1_->layer()->setCornerRadius(2.5);
    dot1_->setBackgroundColor(HRResource::red(154, 154, 154, 1));
    addSubview(dot1_);
    tips1_ = std::make_shared<UILabel>();
    tips1_->setFont(HRResource::share()->smallFont);
    tips1_->setTextColor(HRResource::red(160, 160, 160, 1));
    tips1_->setNumberOfLines(0);
    tips1_->setText("网站不会存储你的帐号信息，该操作仅用于简历的一次性导入。");
    addSubview(tips1_);
}

void ImportVCFooterView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    dot1_->setFrame(CGRectMake(15, (size.height - 5) / 2, 5, 5));
    tips1_->setFrame(CGRectMake(25, 0, size.width - 25, size.height));
}

// MARK: import

void ImportResumeVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("导入简历");
    websField_ = importField("type", "招聘网站", FieldTypeList);
    for (const auto& site : kHRWebSites) {
        websField_->listItems.push_back(ListItemObj::itemWithTitle(site.title, site.code, ""));
        if (site.code == type) websField_->textValue = site.title;
    }
    websField_->intergerValue = type;
    userNameField_ = importField("userName", "用户名", FieldTypeText);
    passwordField_ = importField("userPwd", "密码", FieldTypeText);
    passwordField_->textDataType = TextDataTypePassword;
    resumesField_ = importField("resumeIndex", "简历名称", FieldTypeList);

    const auto self = NSObject::self<ImportResumeVC>();
    tableView_ = std::make_shared<InputTableView>(CGRectZero, UITableViewStyleGrouped);
    tableView_->setSeparatorStyle(0);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setTableFooterView(std::make_shared<ImportVCFooterView>(CGRectMake(0, 0, 0, 30)));
    view()->addSubview(tableView_);

    const std::weak_ptr<ImportResumeVC> weak = self;
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "导入", UIBarButtonItemStylePlain, self, bindWeak(weak, &ImportResumeVC::onTouchImport)));
}

void ImportResumeVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

std::shared_ptr<UITableViewCell> ImportResumeVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    static const char* const identifiers[] = {"websCell", "UserNameCell", "PasswordCell", "BtnCell", "ResumesCell"};
    const char* identifier = identifiers[indexPath.row];
    if (indexPath.row == 3) {
        auto cell = std::dynamic_pointer_cast<GetResumesCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = std::make_shared<GetResumesCell>(UITableViewCellStyleDefault, identifier);
            getResumesBtn_ = cell->btn();
            getResumesBtn_->setTitle(std::string("获取简历"), UIControlStateNormal);
            getResumesBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            getResumesBtn_->setBackgroundImage(UIImage::imageNamed("huoqu"), UIControlStateNormal);
            getResumesBtn_->setTitle(std::string("正在获取..."), UIControlStateSelected);
            getResumesBtn_->setBackgroundImage(UIImage::imageNamed("jiazai"), UIControlStateSelected);
            const std::weak_ptr<ImportResumeVC> weak = NSObject::self<ImportResumeVC>();
            getResumesBtn_->addTarget(NSObject::self<ImportResumeVC>(),
                                      bindWeak(weak, &ImportResumeVC::onTouchGetResumes), UIControlEventTouchUpInside);
        }
        return cell;
    }
    const auto& field = indexPath.row == 0   ? websField_
                        : indexPath.row == 1 ? userNameField_
                        : indexPath.row == 2 ? passwordField_
                                             : resumesField_;
    if (field->fieldType == FieldTypeList) {
        auto cell = std::dynamic_pointer_cast<ListCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) cell = std::make_shared<ListCell>(UITableViewCellStyleDefault, identifier);
        cell->contextView = view();
        cell->setField(field);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<TextFieldCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<TextFieldCell>(UITableViewCellStyleDefault, identifier);
        cell->valueTf()->setTableView(tableView_);
    }
    cell->setField(field);
    return cell;
}

void ImportResumeVC::onTouchGetResumes() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto responder = tableView_->fstResponder()) responder->resignFirstResponder();
    const std::string userName = userNameField_->textValue.value_or("");
    const std::string password = passwordField_->textValue.value_or("");
    if (userName.empty()) {
        showPromptAlert("请输入所选招聘网对应的帐号！");
        return;
    }
    if (password.empty()) {
        showPromptAlert("请输入密码！");
        return;
    }
    if (getResumesBtn_) getResumesBtn_->setSelected(true);
    ZUNProgressHUD::show();
    const std::weak_ptr<ImportResumeVC> weak = NSObject::self<ImportResumeVC>();
    PersonalInts::share()->getOtherResumesBy(
        userName, password, websField_->intergerValue, recruitType, resumeType,
        [weak](const Json& list, const PersonalInts::Message& message) {
            ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (screen->getResumesBtn_) screen->getResumesBtn_->setSelected(false);
            if (!list.is_array()) {
                showPromptAlert(message.value_or(""));
                return;
            }
            auto& field = *screen->resumesField_;
            field.listItems.clear();
            field.textValue = "请选择";
            for (size_t index = 0; index < list.size(); ++index) {
                field.listItems.push_back(ListItemObj::itemWithTitle(stringForKey(list[index], "resumeName"),
                                                                     static_cast<std::int64_t>(index), ""));
            }
            screen->tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(4, 0)},
                                                       UITableViewRowAnimationAutomatic);
            showPromptAlert("获取简历列表成功!");
        });
}

void ImportResumeVC::onTouchImport() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!resumesField_->hasChoice()) {
        showPromptAlert("请选择简历！");
        return;
    }
    ZUNProgressHUD::show();
    const std::weak_ptr<ImportResumeVC> weak = NSObject::self<ImportResumeVC>();
    PersonalInts::share()->importReusmeBy(userNameField_->textValue.value_or(""),
                                          passwordField_->textValue.value_or(""), websField_->intergerValue,
                                          recruitType, resumeType, resumesField_->intergerValue,
                                          [weak](bool success, const PersonalInts::Message& message) {
                                              ZUNProgressHUD::dismiss();
                                              const auto screen = weak.lock();
                                              if (!screen) return;
                                              if (!success) {
                                                  showPromptAlert(message.value_or(""));
                                                  return;
                                              }
                                              const auto list = AppInfo::share()->resumesVC();
                                              if (auto refreshing = std::dynamic_pointer_cast<ResumeRefreshing>(list))
                                                  refreshing->refresh();
                                              const auto navigation = screen->navigationController();
                                              if (!navigation) return;
                                              if (list) {
                                                  navigation->popToViewController(list, true);
                                              } else {
                                                  navigation->popViewControllerAnimated(true);
                                              }
                                          });
}
