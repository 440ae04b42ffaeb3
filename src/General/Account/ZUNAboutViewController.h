#pragma once

#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"

class UIImageView;
class UILabel;

// The about page: the app's icon, its version (a tap on the icon toggles the
// long form with the static-files package and the build), the copyright
// line and two rows that open the maker's pages about the software and its
// legal terms. Main thread only.
class ZUNAboutViewController : public ZUNUIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "ZUNMySpaceMainTableViewCellReuseIdentifier";

    ZUNAboutViewController();

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& versionLabel() const { return versionLabel_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UILabel>& copyrightLabel() const { return copyrightLabel_; }
    const std::vector<std::string>& childArray() const { return childArray_; }
    const std::vector<std::string>& urlArray() const { return urlArray_; }
    bool displayStaticFileVersion() const { return displayStaticFileVersion_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void handleTapOnIcon();
    // The text the version label shows for the flag.
    static std::string versionText(bool withStaticFileVersion);

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void setupView();
    void setupIconImageView();
    void setupTableView();

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> versionLabel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UILabel> copyrightLabel_;
    std::vector<std::string> childArray_;
    std::vector<std::string> urlArray_;
    bool displayStaticFileVersion_ = false;
};
