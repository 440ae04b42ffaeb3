#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"

class UIImage;
class UIImageView;
class ZUNDirectionButton;

// A report row: the text and, on the chosen row, a check mark at its end.
class ZUNUIReportTableViewCell : public ZUNUITableViewCell {
public:
    ZUNUIReportTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& selectedImageView() const { return selectedImageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> selectedImageView_;
};

// The report sheet: the user picks one reason (or content) and presses
// "提交"; a complaint for reportType and reportId goes to the application
// server and the sheet closes at once (the outcome shows in the HUD over the
// screen below). Shown modally as the root of a ZUNUINavigationController.
// Make it with initWithReportReason or initWithReportContent, then set
// reportType and reportId. Main thread only.
class ZUNReportTableViewController : public ZUNUITableViewController {
public:
    static std::shared_ptr<ZUNReportTableViewController> initWithReportReason();
    static std::shared_ptr<ZUNReportTableViewController> initWithReportContent();
    ZUNReportTableViewController(PassKey<ZUNReportTableViewController>);

    // "reason", "content" or other.
    std::string entranceType;
    std::string reportType;  // one of reportTypes()
    std::string reportId;
    std::function<void()> commitAction;

    const std::vector<std::string>& contents() const { return contents_; }
    // Reloads the table.
    void setContents(std::vector<std::string> contents);
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    const std::shared_ptr<UIImage>& selectedIcon() const { return selectedIcon_; }
    const std::shared_ptr<ZUNDirectionButton>& commitButton() const { return commitButton_; }
    const std::optional<std::string>& tittleOfCommitButton() const { return tittleOfCommitButton_; }
    void setTittleOfCommitButton(std::optional<std::string> title);

    // Text → reason code.
    static const std::map<std::string, std::string>& reportContents();
    static const std::vector<std::string>& reportTypes();
    // The code of the chosen text; none without a choice (or for a text
    // that has no code).
    std::optional<std::string> getReason() const;

    void viewDidLoad() override;
    std::uint8_t preferredNavigationBarStyle() const override;
    void cancel();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void setupDefault();
    void setupTableView();
    void setupNavi();
    void commit();

    std::vector<std::string> contents_;
    std::optional<NSIndexPath> selectedIndexPath_;
    std::shared_ptr<UIImage> selectedIcon_;
    std::shared_ptr<ZUNDirectionButton> commitButton_;
    std::optional<std::string> tittleOfCommitButton_;
};
