#include "Sections/Recruitment/ViewController/ResumePreviewVC.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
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
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/Network/RemoteFileOperObj.h"
#include "Sections/Recruitment/View/ButtonCell.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/ResumeCells.h"
#include "Sections/Recruitment/ViewController/ResumePreviewFields.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kHeadIdentifier = "ResumeBaseInfoCell";
constexpr long kDisclosureTagBase = 1000;

bool isSocialNonArt(const ResumeInfoObj& info) {
    return info.recruitType == 1 && info.type == 1;
}

// A value put into a query: nothing of it may end the value or start another.
std::string queryValue(const std::string& value) {
    return stringByAddingPercentEncodingWithAllowedCharacters(
        value, NSCharacterSet::URLQueryAllowedCharacterSet().setByRemovingCharactersInString("&=+#?"));
}

}  // namespace

void ResumePreviewVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("简历详情");
    const auto self = NSObject::self<ResumePreviewVC>();
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    view()->addSubview(tableView_);

    editButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    editButton_->setFrame(CGRectMake(0, 0, 40, 40));
    editButton_->setTitle("编辑", UIControlStateNormal);
    editButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    const std::weak_ptr<ResumePreviewVC> weak = self;
    editButton_->addTarget(self, bindWeak(weak, &ResumePreviewVC::onTouchEdit), UIControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(editButton_));

    if (!info) return;
    recruitTypeString_ = info->recruitType == 1 ? "社招" : "校招";
    typeString_ = info->type == 2 ? "美术" : "非美术";
    refresh();
}

void ResumePreviewVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

// MARK: loading

void ResumePreviewVC::refresh() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!info) return;
    ZUNProgressHUD::show();
    const std::weak_ptr<ResumePreviewVC> weak = NSObject::self<ResumePreviewVC>();
    PersonalInts::share()->getResumeDetailByRecruitType(
        info->recruitType, info->type, info->Id, [weak](const Json& detail, const PersonalInts::Message& message) {
            ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (detail.is_null()) {
                HRTipsView::showTips(message.value_or(""), std::nullopt, 3);
                return;
            }
            screen->showDetail(detail);
        });
}

void ResumePreviewVC::showDetail(const Json& detail) {
    resumeName_ = stringForKey(detail, "resumeName");
    info->resumeName = resumeName_;
    info->updateTime = longlongForKey(detail, "updateTime");
    updateTime_ = Functions::dateStringFromLongLongTime(info->updateTime, "yyyy-MM-dd HH:mm");
    isComplete_ = info->isComplet;
    if (isSocialNonArt(*info)) {
        const Json photo = dictionaryForKey(detail, "photo");
        portraitId_ = stringForKey(photo, "id");
        portraitMd5_ = stringForKey(photo, "md5");
    }
    if (!groups_) groups_.emplace();
    groups_->clear();
    appendGroups(resumePreviewKind(info->recruitType, info->type), detail);
    bool first = true;
    for (const auto& group : *groups_) {
        if (group->fields.empty()) {
            auto noData = std::make_shared<FieldObj>();
            noData->fieldType = FieldTypeNoData;
            group->fields.push_back(noData);
        }
        if (!first) {
            group->tempFields = group->fields;
            group->fields.clear();
        }
        first = false;
    }
    tableView_->reloadData();
    if (auto list = std::dynamic_pointer_cast<ResumeRefreshing>(AppInfo::share()->resumesVC())) list->refresh();
}

void ResumePreviewVC::appendGroups(ResumeKind kind, const Json& detail) {
    switch (kind) {
        case ResumeKind::SocialArt:
            parseSocialArtGroups(detail);
            break;
        case ResumeKind::SocialNonArt:
            parseSocialNotArtGroups(detail);
            break;
        case ResumeKind::CampusArt:
            parseCampusArtGroups(detail);
            break;
        case ResumeKind::CampusNonArt:
            parseCampusNotArtGroups(detail);
            break;
    }
}

void ResumePreviewVC::parseSocialArtGroups(const Json& detail) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!groups_) groups_.emplace();
    for (auto& group : resumePreviewGroups(ResumeKind::SocialArt, detail, *BaseData::share()))
        groups_->push_back(group);
}

void ResumePreviewVC::parseSocialNotArtGroups(const Json& detail) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!groups_) groups_.emplace();
    for (auto& group : resumePreviewGroups(ResumeKind::SocialNonArt, detail, *BaseData::share())) {
        groups_->push_back(group);
    }
}

void ResumePreviewVC::parseCampusArtGroups(const Json& detail) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!groups_) groups_.emplace();
    for (auto& group : resumePreviewGroups(ResumeKind::CampusArt, detail, *BaseData::share()))
        groups_->push_back(group);
}

void ResumePreviewVC::parseCampusNotArtGroups(const Json& detail) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!groups_) groups_.emplace();
    for (auto& group : resumePreviewGroups(ResumeKind::CampusNonArt, detail, *BaseData::share())) {
        groups_->push_back(group);
    }
}

// MARK: photo

void ResumePreviewVC::startPhotoDownload() {
    std::optional<std::string> url;
    if (isSocialNonArt(*info)) {
        const auto fileService = BaseData::share()->fielUrl;
        if (fileService) {
            url = *fileService + "/file/attach/getImage.html?id=" + queryValue(portraitId_) +
                  "&md5=" + queryValue(portraitMd5_);
        }
    } else if (!info->portraintImage) {
        url = AppInfo::share()->host() + "/resume/getPhoto?type=" + std::to_string(info->type) +
              "&id=" + std::to_string(info->Id);
    }
    const std::weak_ptr<ResumePreviewVC> weak = NSObject::self<ResumePreviewVC>();
    const auto record = info;
    const auto show = [weak, record](const std::optional<NSData>& data) {
        auto image = data ? UIImage::imageWithData(*data) : nullptr;
        if (!image) image = UIImage::imageNamed("defaultPortrait");
        record->portraintImage = image;
        const auto screen = weak.lock();
        if (!screen || !screen->tableView_) return;
        if (auto head = std::dynamic_pointer_cast<ResumeBaseInfoCell>(
                screen->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)))) {
            head->portrait()->setImage(image);
        }
    };
    if (!url) {
        // A social non-art resume without a file service to ask: the default picture.
        if (isSocialNonArt(*info)) show(std::nullopt);
        return;
    }
    photoDownload_ = std::make_shared<RemoteFileOperObj>();
    photoDownload_->downloadFrom(*url, std::nullopt,
                                 [show](const std::string&, const std::optional<std::string>&,
                                        const std::optional<NSData>& data) { show(data); });
}

// MARK: table

NSInteger ResumePreviewVC::numberOfSectionsInTableView(UITableView&) {
    return groups_ ? static_cast<NSInteger>(groups_->size()) + 1 : 0;
}

NSInteger ResumePreviewVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (section == 0) return 1;
    if (!groups_ || section < 1 || static_cast<size_t>(section) > groups_->size()) return 0;
    return static_cast<NSInteger>((*groups_)[section - 1]->fields.size()) + 1;
}

double ResumePreviewVC::labelTitleWidth() const {
    return info && info->recruitType == 0 && info->type == 2 ? 120 : 100;
}

CGFloat ResumePreviewVC::heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (indexPath.section == 0) return 84;
    if (indexPath.row == 0) return 50;
    const auto& field = (*groups_)[indexPath.section - 1]->fields.at(indexPath.row - 1);
    switch (field->fieldType) {
        case FieldTypeLabel:
            return LabelCell::heightForField(*field, tableView.frame().size.width, labelTitleWidth(), 25);
        case FieldTypeSeparator:
            return AppInfo::share()->borderWidth();
        case FieldTypeAttachment:
            return 50;
        case FieldTypeNoData:
            return 100;
        default:
            return 50;
    }
}

CGFloat ResumePreviewVC::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> ResumePreviewVC::viewForHeaderInSection(UITableView& tableView, NSInteger) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.frame().size.width, 10));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> ResumePreviewVC::headCell(UITableView& tableView) {
    auto cell =
        std::dynamic_pointer_cast<ResumeBaseInfoCell>(tableView.dequeueReusableCellWithIdentifier(kHeadIdentifier));
    if (!cell) {
        cell = std::make_shared<ResumeBaseInfoCell>(UITableViewCellStyleDefault, kHeadIdentifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->bottomLine()->setHidden(false);
        startPhotoDownload();
    }
    cell->portrait()->setImage(info->portraintImage);
    cell->portrait()->layer()->setCornerRadius(cell->portrait()->frame().size.width / 2);
    cell->resumeName()->setText(resumeName_);
    cell->time()->setText(updateTime_);
    cell->completed()->setText(recruitTypeString_ + " | " + typeString_ + " | " + (isComplete_ ? "完整" : "不完整"));
    cell->isFirstRow = true;
    cell->isLastRow = true;
    cell->setNeedsLayout();
    return cell;
}

std::shared_ptr<UITableViewCell> ResumePreviewVC::groupHeaderCell(UITableView& tableView, NSIndexPath indexPath) {
    const auto identifier =
        "GroupHeaderCell_" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    auto cell = std::dynamic_pointer_cast<GroupHeaderCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<GroupHeaderCell>(UITableViewCellStyleDefault, identifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        const std::weak_ptr<ResumePreviewVC> weak = NSObject::self<ResumePreviewVC>();
        const std::weak_ptr<UIButton> button = cell->disclosureBtn();
        cell->disclosureBtn()->addTarget(
            NSObject::self<ResumePreviewVC>(),
            [weak, button](const auto&) {
                auto screen = weak.lock();
                auto sender = button.lock();
                if (screen && sender) screen->onTouchDisclosureButton(sender);
            },
            UIControlEventTouchUpInside);
    }
    const auto& group = (*groups_)[indexPath.section - 1];
    const bool collapsed = group->fields.empty();
    cell->imageView()->setImage(UIImage::imageNamed(group->icon));
    cell->textLabel()->setText(group->name);
    cell->disclosureBtn()->setTag(indexPath.section + kDisclosureTagBase);
    cell->disclosureBtn()->setSelected(collapsed);
    cell->line()->setHidden(collapsed);
    cell->isFirstRow = true;
    cell->isLastRow = collapsed;
    cell->bottomLine()->setHidden(!cell->isLastRow);
    cell->setNeedsLayout();
    return cell;
}

std::shared_ptr<UITableViewCell> ResumePreviewVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == 0) return headCell(tableView);
    if (indexPath.row == 0) return groupHeaderCell(tableView, indexPath);
    const auto& fields = (*groups_)[indexPath.section - 1]->fields;
    const auto& field = fields.at(indexPath.row - 1);
    const bool last = static_cast<size_t>(indexPath.row) == fields.size();
    switch (field->fieldType) {
        case FieldTypeSeparator: {
            auto cell = tableView.dequeueReusableCellWithIdentifier("SeparatorCell");
            return cell ? cell : std::make_shared<SeparatorCell>(UITableViewCellStyleDefault, "SeparatorCell");
        }
        case FieldTypeAttachment: {
            auto cell =
                std::dynamic_pointer_cast<AppendixCell>(tableView.dequeueReusableCellWithIdentifier("AppendixCell"));
            if (!cell) cell = std::make_shared<AppendixCell>(UITableViewCellStyleDefault, "AppendixCell");
            cell->setField(field);
            cell->isLastRow = last;
            cell->bottomLine()->setHidden(!last);
            cell->setNeedsLayout();
            return cell;
        }
        case FieldTypeNoData: {
            auto cell =
                std::dynamic_pointer_cast<NoDataCell>(tableView.dequeueReusableCellWithIdentifier("NoDataCell"));
            if (!cell) cell = std::make_shared<NoDataCell>(UITableViewCellStyleDefault, "NoDataCell");
            cell->isLastRow = true;
            cell->bottomLine()->setHidden(false);
            cell->setNeedsLayout();
            return cell;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<LabelCell>(tableView.dequeueReusableCellWithIdentifier("LabelCell"));
            if (!cell) cell = std::make_shared<LabelCell>(UITableViewCellStyleDefault, "LabelCell");
            cell->setTitleWidth(labelTitleWidth());
            cell->setField(field);
            cell->isLastRow = last;
            cell->bottomLine()->setHidden(!last);
            cell->setNeedsLayout();
            return cell;
        }
    }
}

void ResumePreviewVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section >= 1 && indexPath.row == 0) {
        if (auto header = std::dynamic_pointer_cast<GroupHeaderCell>(tableView.cellForRowAtIndexPath(indexPath))) {
            onTouchDisclosureButton(header->disclosureBtn());
        }
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// MARK: collapsing

void ResumePreviewVC::onTouchDisclosureButton(const std::shared_ptr<UIButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button || !groups_) return;
    const NSInteger section = button->tag() - kDisclosureTagBase;
    if (section < 1 || static_cast<size_t>(section) > groups_->size()) return;
    const auto& group = (*groups_)[section - 1];
    button->setSelected(!button->isSelected());
    const auto header = NSIndexPath::indexPathForRow(0, section);
    if (button->isSelected()) {
        if (!group->fields.empty()) {
            group->tempFields = group->fields;
            std::vector<NSIndexPath> rows;
            for (size_t row = 1; row <= group->fields.size(); ++row) {
                rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), section));
            }
            group->fields.clear();
            tableView_->deleteRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
        }
        if (auto cell = std::dynamic_pointer_cast<ItemCell>(tableView_->cellForRowAtIndexPath(header))) {
            cell->isLastRow = true;
            cell->setNeedsLayout();
        }
    } else if (group->tempFields && !group->tempFields->empty()) {
        const auto& kept = *group->tempFields;
        group->fields.insert(group->fields.end(), kept.begin(), kept.end());
        std::vector<NSIndexPath> rows;
        for (size_t row = 1; row <= group->fields.size(); ++row) {
            rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), section));
        }
        tableView_->insertRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
        tableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(kept.size()), section),
                                           UITableViewScrollPositionNone, true);
    }
    if (auto cell = std::dynamic_pointer_cast<GroupHeaderCell>(tableView_->cellForRowAtIndexPath(header))) {
        cell->line()->setHidden(button->isSelected());
        cell->bottomLine()->setHidden(!button->isSelected());
    }
}

// MARK: editing

void ResumePreviewVC::onTouchEdit() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!info) return;
    ZUNProgressHUD::show();
    const std::weak_ptr<ResumePreviewVC> weak = NSObject::self<ResumePreviewVC>();
    PersonalInts::share()->getMiniResumeDetailByRecruitType(
        info->recruitType, info->type, info->Id, [weak](const Json& data, const PersonalInts::Message& message) {
            ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (data.is_null()) {
                HRTipsView::showTips(message.value_or(""), std::nullopt, 3);
                return;
            }
            const auto& record = *screen->info;
            auto form = ResumeEditVC::formForRecruitType(record.recruitType, record.type);
            if (!form) return;
            form->bean = dictionaryForKey(data, "bean");
            form->recruiteType = record.recruitType;
            form->type = record.type;
            form->resumeId = record.Id;
            form->previewVC = screen;
            form->setTitle(record.resumeName);
            if (auto navigation = screen->navigationController()) navigation->pushViewController(form, true);
        });
}
