#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class ApplicationObj;
class DottedLine;
class HomeInts;
class PersonalInts;
class UILabel;
class UIRefreshControl;
class VerticalDottedLine;
class noDataTipsView;

// One day of the timeline: its applications ascending by commit time, equal
// times in the order they were added.
class DayNodeObj : public NSObject {
public:
    std::string title;  // "yyyy-MM-dd"
    std::vector<std::shared_ptr<ApplicationObj>> applications;

    void addApplication(const std::shared_ptr<ApplicationObj>& application);
};

// The month-and-day disc of a timeline row ("JAN" over "5"), in the device's
// time zone.
class MonthDayCircle : public UIView {
public:
    explicit MonthDayCircle(CGRect frame);

    std::int64_t time() const { return time_; }
    void setTime(std::int64_t milliseconds);
    void updateWithTime(std::int64_t milliseconds);
    const std::shared_ptr<UILabel>& monthLab() const { return monthLab_; }
    const std::shared_ptr<UILabel>& dayLab() const { return dayLab_; }
    void layoutSubviews() override;

private:
    std::int64_t time_ = 0;
    std::shared_ptr<UIView> inerCircle_;
    std::shared_ptr<UILabel> monthLab_;
    std::shared_ptr<UILabel> dayLab_;
};

// One step of an application's progress track; never interactive. Selected,
// it turns green, or red when isThird is set.
class NodeButton : public UIButton {
public:
    NodeButton();
    bool isThird = false;
    void setSelected(bool selected) override;
};

// A row of the timeline.
class ApplicationCell2 : public UITableViewCell {
public:
    ApplicationCell2(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    std::shared_ptr<VerticalDottedLine> verticalLine1, verticalLine2;
    std::shared_ptr<MonthDayCircle> circle;
    std::shared_ptr<UILabel> titleLab, artLab, subTitleLab, dateLab;
    std::shared_ptr<NodeButton> node1, node2, node3;
    std::shared_ptr<DottedLine> dottedLine1, dottedLine2;
    std::shared_ptr<UIView> bottomLine;

    // Shows the track of a status: "未处理", "已处理", "未通过", any other
    // text passed ("已通过").
    void showStatus(const std::string& status);
    void layoutSubviews() override;
};

// "我的投递": the user's applications as a timeline, one row each, grouped by
// day; a row fetches its position and opens the details page without the
// apply button. A failed or empty load changes nothing (no message). Main
// thread only.
class ApplicationsVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void onRefreshControlValueChanged();

    const std::vector<std::shared_ptr<ApplicationObj>>& applications() const { return applications_; }
    const std::vector<std::shared_ptr<DayNodeObj>>& dayNodes() const { return dayNodes_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }

    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 115; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void groupByDay();

    std::shared_ptr<PersonalInts> ints_;
    std::shared_ptr<HomeInts> homeInts_;
    std::vector<std::shared_ptr<ApplicationObj>> applications_;
    std::vector<std::shared_ptr<DayNodeObj>> dayNodes_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<noDataTipsView> noDataTips_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
};
