#include "Sections/Recruitment/ViewController/FeedbacksVC.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/FeedbackForGameVC.h"
#include "Sections/Recruitment/ViewController/FeedbackVC.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kFeedbacksCell = "FeedbacksCell";

}  // namespace

FeedbacksVC::~FeedbacksVC() {
    if (observer_) NSNotificationCenter::defaultCenter()->removeObserver(observer_);
}

void FeedbacksVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    view()->addSubview(noDataTips_);
    const auto self = NSObject::self<FeedbacksVC>();
    tableView_ = addPlainTable(self);
    const std::weak_ptr<FeedbacksVC> weak = self;
    observer_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        kRefreshFeddbacksNotification, nullptr, nullptr, bindWeak(weak, &FeedbacksVC::reload, false));
    reload(true);
}

void FeedbacksVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
    if (noDataTips_) noDataTips_->setFrame(view()->bounds());
}

void FeedbacksVC::reload(bool showHUD) {
    ZUN_ASSERT_MAIN_THREAD();
    if (showHUD) ZUNProgressHUD::show();
    const std::weak_ptr<FeedbacksVC> weak = NSObject::self<FeedbacksVC>();
    PersonalInts::share()->getFeedbackList([weak, showHUD](const Json& list, const PersonalInts::Message&) {
        if (showHUD) ZUNProgressHUD::dismiss();
        const auto screen = weak.lock();
        if (!screen) return;
        screen->feedbacks_ = list.is_array() ? list : Json();
        if (screen->tableView_) screen->tableView_->reloadData();
    });
}

NSInteger FeedbacksVC::numberOfRowsInSection(UITableView&, NSInteger) {
    const auto count = feedbacks_.is_array() ? static_cast<NSInteger>(feedbacks_.size()) : 0;
    if (noDataTips_) noDataTips_->setHidden(count > 0);
    return count;
}

std::shared_ptr<UITableViewCell> FeedbacksVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ItemCell>(tableView.dequeueReusableCellWithIdentifier(kFeedbacksCell));
    if (!cell) {
        const auto theme = HRResource::share();
        cell = std::make_shared<ItemCell>(UITableViewCellStyleSubtitle, kFeedbacksCell);
        cell->setBackgroundColor(UIColor::whiteColor());
        cell->contentView()->setBackgroundColor(UIColor::whiteColor());
        cell->textLabel()->setTextColor(theme->titleColor);
        cell->textLabel()->setFont(theme->font);
        cell->detailTextLabel()->setTextColor(theme->grayTextColor);
        cell->detailTextLabel()->setFont(theme->smallFont);
        cell->detailTextLabel()->setNumberOfLines(2);
        cell->detailTextLabel()->setLineBreakMode(NSLineBreakByTruncatingTail);
        cell->showDisclosure = true;
    }
    const Json& record = feedbacks_.at(static_cast<size_t>(indexPath.row));
    cell->textLabel()->setText("问题编号：" + stringForKey(record, "code"));
    cell->detailTextLabel()->setText(stringForKey(record, "context"));
    cell->bottomLine()->setHidden(false);
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = indexPath.row == static_cast<NSInteger>(feedbacks_.size()) - 1;
    cell->setNeedsLayout();
    return cell;
}

void FeedbacksVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!feedbacks_.is_array() || indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(feedbacks_.size()))
        return;
    const Json& record = feedbacks_[static_cast<size_t>(indexPath.row)];
    std::shared_ptr<UIViewController> detail;
    if (AppInfo::share()->isCorvaneGame()) {
        auto page = std::make_shared<FeedbackDetailCorvaneGameVC>();
        page->data = record;
        detail = page;
    } else {
        auto page = std::make_shared<FeedbackDetailVC>();
        page->data = record;
        detail = page;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// MARK: detail

FeedbackDetailCell::FeedbackDetailCell(const std::string& identifier, const std::string& title,
                                       const std::string& value)
    : TextFieldCell(UITableViewCellStyleDefault, identifier), shownField_(std::make_shared<FieldObj>()) {
    shownField_->title = title;
    shownField_->textValue = value;
    unmakeInset = true;
    valueTf()->setEnabled(false);
    setField(shownField_);
    asteriskLab()->setHidden(true);
    setBackgroundColor(UIColor::whiteColor());
    textLabel()->setFont(HRResource::share()->lagerFont);
    valueTf()->setTextColor(HRResource::share()->grayTextColor);
    bottomLine()->setHidden(false);
}

FBDTextViewCell::FBDTextViewCell(const std::string& identifier)
    : TitleValueCell(UITableViewCellStyleDefault, identifier), contentTv_(std::make_shared<UILabel>()) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::whiteColor());
    textLabel()->setText("内容");
    textLabel()->setFont(theme->lagerFont);
    asteriskLab()->setHidden(true);
    bottomLine()->setHidden(false);
    contentTv_->setFont(theme->font);
    contentTv_->setTextColor(theme->grayTextColor);
    contentTv_->setNumberOfLines(0);
    addSubview(contentTv_);
}

CGRect FBDTextViewCell::contentFrame(CGRect bounds) const {
    return CGRectMake(12, 35, bounds.size.width - 22, bounds.size.height - 45);
}

void FBDTextViewCell::layoutSubviews() {
    TitleValueCell::layoutSubviews();
    contentTv_->setFrame(contentFrame(bounds()));
}

std::string FeedbackDetailVC::categoryTitle(const Json& record) {
    return BaseData::titleForId(integerForKey(record, "type"), BaseData::share()->feedbackTypes);
}

std::string FeedbackDetailVC::stateText(const Json& record) {
    return integerForKey(record, "state") == 0 ? "已提交" : "已处理";
}

void FeedbackDetailVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("反馈详情");
    const auto self = NSObject::self<FeedbackDetailVC>();
    tableView_ = addPlainTable(self);
    const double width = view()->bounds().size.width - 22;
    contextHeight_ = std::max(
        75.0, Functions::sizeForText(stringForKey(data, "context"), width, HRResource::share()->font).height + 50);
}

void FeedbackDetailVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

CGFloat FeedbackDetailVC::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.section == 0 && indexPath.row == 3 ? contextHeight_ : 50;
}

std::shared_ptr<UIView> FeedbackDetailVC::viewForHeaderInSection(UITableView& tableView, NSInteger section) {
    auto header = std::make_shared<UIView>(
        CGRectMake(0, 0, tableView.bounds().size.width, heightForHeaderInSection(tableView, section)));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> FeedbackDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         NSIndexPath indexPath) {
    const std::string identifier =
        "FeedbackDetailCell_" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    if (auto reused = tableView.dequeueReusableCellWithIdentifier(identifier)) return reused;
    if (indexPath.section == 0 && indexPath.row == 3) {
        auto cell = std::make_shared<FBDTextViewCell>(identifier);
        cell->isLastRow = true;
        cell->contentTv()->setText(stringForKey(data, "context"));
        return cell;
    }
    static const char* const titles[] = {"问题编号", "问题类别", "联系邮箱"};
    const std::string value = indexPath.section == 1 ? stateText(data)
                              : indexPath.row == 0   ? stringForKey(data, "code")
                              : indexPath.row == 1   ? categoryTitle(data)
                                                     : stringForKey(data, "email");
    auto cell = std::make_shared<FeedbackDetailCell>(identifier,
                                                     indexPath.section == 1 ? "状态" : titles[indexPath.row], value);
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = indexPath.section == 1;
    return cell;
}
