#include "Sections/Recruitment/ViewController/ApplicationsVC.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/DottedLine.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kApplicationCell = "ApplicationCell";

std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::shared_ptr<UILabel> timelineLabel(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color) {
    auto made = std::make_shared<UILabel>();
    made->setFont(font);
    made->setTextColor(color);
    made->setBackgroundColor(UIColor::clearColor());
    made->setLineBreakMode(NSLineBreakByTruncatingTail);
    return made;
}

}  // namespace

void DayNodeObj::addApplication(const std::shared_ptr<ApplicationObj>& application) {
    if (!application) return;
    const auto later = std::find_if(applications.begin(), applications.end(), [&](const auto& other) {
        return other && other->commitTime > application->commitTime;
    });
    applications.insert(later, application);
}

MonthDayCircle::MonthDayCircle(CGRect frame) : UIView(frame) {
    const bool game = AppInfo::share()->isCorvaneGame();
    setBackgroundColor(game ? HRResource::red(178, 236, 229, 1) : HRResource::red(240, 144, 143, 1));
    setClipsToBounds(true);
    inerCircle_ = std::make_shared<UIView>();
    inerCircle_->setBackgroundColor(game ? HRResource::red(113, 192, 178, 1) : HRResource::red(231, 74, 72, 1));
    inerCircle_->setClipsToBounds(true);
    addSubview(inerCircle_);
    monthLab_ = std::make_shared<UILabel>();
    monthLab_->setFont(UIFont::boldSystemFontOfSize(14));
    monthLab_->setTextColor(UIColor::whiteColor());
    monthLab_->setTextAlignment(NSTextAlignmentCenter);
    monthLab_->setBackgroundColor(UIColor::clearColor());
    addSubview(monthLab_);
    dayLab_ = std::make_shared<UILabel>();
    dayLab_->setFont(UIFont::boldSystemFontOfSize(20));
    dayLab_->setTextColor(UIColor::whiteColor());
    dayLab_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(dayLab_);
}

void MonthDayCircle::setTime(std::int64_t milliseconds) {
    time_ = milliseconds;
    updateWithTime(milliseconds);
}

void MonthDayCircle::updateWithTime(std::int64_t milliseconds) {
    // The English medium date ("Jan 5, 2016"), upper-cased: the part before
    // the comma gives the month and the day.
    NSDateFormatter formatter;
    const auto locale = NSLocale::localeWithLocaleIdentifier("en_US");
    formatter.setLocale(locale);
    formatter.setDateFormat(NSDateFormatter::dateFormatFromTemplate("yMMMd", locale).value_or("MMM d, y"));
    std::string text = formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(milliseconds / 1000.0));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto words = splitText(splitText(text, ',').front(), ' ');
    monthLab_->setText(words.front());
    dayLab_->setText(words.back());
}

void MonthDayCircle::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    layer()->setCornerRadius(size.width / 2);
    inerCircle_->setFrame(CGRectInset(bounds(), 5, 5));
    inerCircle_->layer()->setCornerRadius(inerCircle_->frame().size.width / 2);
    const double d = size.height / 5;
    const double y = size.height / 2 - d / 2 - d;
    monthLab_->setFrame(CGRectMake((size.width - 40) / 2, y, 40, d));
    dayLab_->setFrame(CGRectMake((size.width - 40) / 2, y + d, 40, 0.4 * size.height));
    updateWithTime(time_);
}

NodeButton::NodeButton() {
    const auto theme = HRResource::share();
    setUserInteractionEnabled(false);
    titleLabel()->setFont(theme->smallFont);
    layer()->setCornerRadius(10);
    setClipsToBounds(true);
    layer()->setBorderWidth(AppInfo::share()->borderWidth());
    layer()->setBorderColor(theme->grayLineColor->CGColor());
    setTitleColor(theme->grayLineColor, UIControlStateNormal);
    setTitleColor(HRResource::red(144, 200, 129, 1), UIControlStateSelected);
}

void NodeButton::setSelected(bool selected) {
    UIButton::setSelected(selected);
    if (selected) {
        const auto color = isThird ? HRResource::red(228, 73, 80, 1) : HRResource::red(144, 200, 129, 1);
        layer()->setBorderColor(color->CGColor());
        setTitleColor(color, UIControlStateSelected);
    } else {
        layer()->setBorderColor(HRResource::share()->grayLineColor->CGColor());
    }
}

ApplicationCell2::ApplicationCell2(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    const auto lineColor =
        AppInfo::share()->isCorvaneGame() ? HRResource::red(143, 189, 184, 1) : HRResource::red(231, 74, 72, 1);
    for (auto* line : {&verticalLine1, &verticalLine2}) {
        *line = std::make_shared<VerticalDottedLine>();
        (*line)->dotColor = lineColor;
        (*line)->dotWidth = 1.5;
        (*line)->intevalWidth = 1.5;
        contentView()->addSubview(*line);
    }
    circle = std::make_shared<MonthDayCircle>(CGRectMake(0, 0, 60, 60));
    contentView()->addSubview(circle);
    titleLab = timelineLabel(theme->lagerFont, theme->titleColor);
    subTitleLab = timelineLabel(theme->font, theme->grayTextColor);
    dateLab = timelineLabel(theme->smallFont, theme->grayTextColor);
    artLab = std::make_shared<UILabel>();
    artLab->setText("美");
    artLab->setFont(UIFont::systemFontOfSize(10));
    artLab->setTextColor(UIColor::whiteColor());
    artLab->setTextAlignment(NSTextAlignmentCenter);
    artLab->setBackgroundColor(theme->artLabelColor());
    artLab->layer()->setCornerRadius(3);
    artLab->setClipsToBounds(true);
    artLab->setHidden(true);
    for (const auto& view : {titleLab, subTitleLab, dateLab, artLab}) contentView()->addSubview(view);
    node1 = std::make_shared<NodeButton>();
    node1->setTitle("未处理", UIControlStateNormal);
    node1->isThird = true;  // the first node turns red: an application nobody has looked at yet
    node2 = std::make_shared<NodeButton>();
    node2->setTitle("已处理", UIControlStateNormal);
    node3 = std::make_shared<NodeButton>();
    node3->setTitle("未通过", UIControlStateNormal);
    node3->setTitle("已通过", UIControlStateSelected);
    for (const auto& node : {node1, node2, node3}) contentView()->addSubview(node);
    for (auto* line : {&dottedLine1, &dottedLine2}) {
        *line = std::make_shared<DottedLine>();
        (*line)->dotColor = theme->grayTextColor;
        contentView()->addSubview(*line);
    }
    bottomLine = std::make_shared<UIView>();
    bottomLine->setBackgroundColor(theme->grayLineColor);
    contentView()->addSubview(bottomLine);
}

void ApplicationCell2::showStatus(const std::string& status) {
    const bool unprocessed = status == "未处理";
    const bool processed = status == "已处理";
    const bool failed = status == "未通过";
    node1->setSelected(unprocessed);
    node2->setHidden(unprocessed);
    node2->setSelected(processed);
    node3->setHidden(unprocessed || processed);
    node3->setSelected(!unprocessed && !processed && !failed);
    dottedLine1->setHidden(unprocessed);
    dottedLine2->setHidden(unprocessed || processed);
}

void ApplicationCell2::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    const double w = size.width;
    const double h = size.height;
    const double circleTop = (h - 60) / 2;
    circle->setFrame(CGRectMake(20, circleTop, 60, 60));
    verticalLine1->setFrame(CGRectMake(50, 0, 1.5, circleTop));
    verticalLine2->setFrame(CGRectMake(50, circleTop + 60, 1.5, circleTop));
    const double columnWidth = w - 120;
    const double room = artLab->isHidden() ? columnWidth : columnWidth - 18;
    const double textWidth =
        Functions::sizeForText(titleLab->text().value_or(""), room, HRResource::share()->lagerFont).width;
    titleLab->setFrame(CGRectMake(100, 10, std::min(textWidth, room), 20));
    const CGRect title = titleLab->frame();
    if (!artLab->isHidden()) {
        artLab->setFrame(CGRectMake(CGRectGetMaxX(title) + 3, title.origin.y + (title.size.height - 15) / 2, 15, 15));
    }
    subTitleLab->setFrame(CGRectMake(100, CGRectGetMaxY(title) + 10, columnWidth, 15));
    dateLab->setFrame(CGRectMake(100, CGRectGetMaxY(subTitleLab->frame()) + 5, 200, 15));
    bottomLine->setFrame(CGRectMake(100, h - 1, w - 100, AppInfo::share()->borderWidth()));
    const double pitch = (room - 150) / 2 + 50;
    node1->setFrame(CGRectMake(100, CGRectGetMaxY(dateLab->frame()) + 5, 50, 20));
    node2->setFrame(CGRectOffset(node1->frame(), pitch, 0));
    node3->setFrame(CGRectOffset(node2->frame(), pitch, 0));
    const CGRect first = node1->frame();
    const CGRect second = node2->frame();
    dottedLine1->setFrame(
        CGRectMake(CGRectGetMaxX(first), second.origin.y + 10, second.origin.x - CGRectGetMaxX(first), 1));
    const CGRect line = dottedLine1->frame();
    dottedLine2->setFrame(CGRectOffset(line, line.size.width + 50, 1));
}

void ApplicationsVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("我的投递");
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    view()->addSubview(noDataTips_);
    homeInts_ = std::make_shared<HomeInts>();
    ints_ = PersonalInts::share();
    dayNodes_.clear();
    const auto self = NSObject::self<ApplicationsVC>();
    const std::weak_ptr<ApplicationsVC> weak = self;
    std::tie(tableView_, refreshControl_) = addRefreshingTable(self);

    ZUNProgressHUD::show();
    ints_->getApplicationsWithBlock(
        [weak](const PersonalInts::Records<ApplicationObj>& applications, const PersonalInts::Message&) {
            ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen || !applications) return;
            screen->applications_ = *applications;
            screen->groupByDay();
            screen->tableView_->reloadData();
        });
}

void ApplicationsVC::onRefreshControlValueChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::weak_ptr<ApplicationsVC> weak = NSObject::self<ApplicationsVC>();
    ints_->getApplicationsWithBlock(
        [weak](const PersonalInts::Records<ApplicationObj>& applications, const PersonalInts::Message&) {
            const auto screen = weak.lock();
            if (!screen) return;
            screen->refreshControl_->endRefreshing();
            if (!applications) return;
            screen->applications_ = *applications;
            screen->dayNodes_.clear();
            screen->groupByDay();
            screen->tableView_->reloadData();
        });
}

void ApplicationsVC::groupByDay() {
    for (const auto& application : applications_) {
        if (!application) continue;
        const std::string key = application->commitTimeString.value_or("").substr(0, 10);
        const auto node =
            std::find_if(dayNodes_.begin(), dayNodes_.end(), [&key](const auto& day) { return day->title == key; });
        if (node != dayNodes_.end()) {
            (*node)->addApplication(application);
            continue;
        }
        auto day = std::make_shared<DayNodeObj>();
        day->title = key;
        day->addApplication(application);
        dayNodes_.push_back(day);
    }
}

void ApplicationsVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (tableView_) tableView_->setFrame(view()->bounds());
    if (noDataTips_) noDataTips_->setFrame(CGRectMake((size.width - 280) / 2, (size.height - 300) / 2, 280, 300));
}

NSInteger ApplicationsVC::numberOfSectionsInTableView(UITableView&) {
    if (noDataTips_) noDataTips_->setHidden(!dayNodes_.empty());
    return 1;
}

NSInteger ApplicationsVC::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(applications_.size());
}

std::shared_ptr<UITableViewCell> ApplicationsVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ApplicationCell2>(tableView.dequeueReusableCellWithIdentifier(kApplicationCell));
    if (!cell) {
        cell = std::make_shared<ApplicationCell2>(UITableViewCellStyleDefault, kApplicationCell);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= applications_.size() || !applications_[row]) return cell;
    const auto& application = *applications_[row];
    cell->verticalLine1->setHidden(row == 0);
    const bool last = row + 1 == applications_.size();
    cell->verticalLine2->setHidden(last);
    cell->bottomLine->setHidden(last);
    cell->circle->setTime(application.commitTime);
    cell->titleLab->setText(application.positionName.value_or(""));
    cell->subTitleLab->setText("简历名称：" + application.resumeName.value_or(""));
    cell->artLab->setHidden(application.type == 1);
    cell->dateLab->setText(Functions::dateStringFromLongLongTime(application.commitTime, "投递日期：yyyy-MM-dd"));
    cell->showStatus(application.status.value_or(""));
    cell->setNeedsLayout();
    return cell;
}

void ApplicationsVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= applications_.size() || !applications_[row]) return;
    ZUNProgressHUD::show();
    const std::weak_ptr<ApplicationsVC> weak = NSObject::self<ApplicationsVC>();
    homeInts_->getPositionWithCode(applications_[row]->positionCode.value_or(""),
                                   [weak](const std::shared_ptr<PositionObj>& position, const HomeInts::Positions&,
                                          const std::optional<std::string>& message) {
                                       ZUNProgressHUD::dismiss();
                                       const auto screen = weak.lock();
                                       if (!screen) return;
                                       if (!position) {
                                           HRTipsView::showTips(message.value_or(""), std::nullopt, 3);
                                           return;
                                       }
                                       auto details = RecruitmentScreenLinks::positionDetails(position, false);
                                       if (auto navigation = screen->navigationController())
                                           navigation->pushViewController(details, true);
                                   });
}
