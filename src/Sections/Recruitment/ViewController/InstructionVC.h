#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class UIButton;
class UIImageView;
class UILabel;

// "指引": the page before a new resume is written. "获取网址" opens the list of
// the recruitment web sites; "跳过 >" loads the new resume's default data and
// opens the form template of the page's kind (RecruitmentScreenLinks
// resumeForm), also when the data failed to load (then without it). A kind
// without a template ignores "跳过 >". Main thread only.
class InstructionVC : public BaseVC {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::int64_t recuriteType = 1;  // 1 social, 0 campus
    std::int64_t type = 1;          // 1 non-art, 2 art

    void onTouchUrlListBtn();
    void onTouchSkipBtn();

    const std::shared_ptr<UIImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<UIButton>& urlListBtn() const { return urlListBtn_; }
    const std::shared_ptr<UIButton>& skipBtn() const { return skipBtn_; }

private:
    std::shared_ptr<UIImageView> imgView_;
    std::shared_ptr<UIButton> urlListBtn_;
    std::shared_ptr<UIButton> skipBtn_;
};

// The two hints under the recruitment web sites, each after a grey dot.
class SystemUrlFooterView : public UIView {
public:
    explicit SystemUrlFooterView(CGRect frame);

    std::shared_ptr<UIView> dot1, dot2;
    std::shared_ptr<UILabel> tips1, tips2;
    void layoutSubviews() override;
};

// "澜庭各招聘系统网址": the publisher's recruitment web sites, where a resume
// can be completed on a computer (social, games campus, art campus). Rows
// only show their addresses. Main thread only.
class SystemUrlsVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    // The three sites' addresses, in the order of the rows; the host app may
    // replace them before the sub-app opens.
    static std::vector<std::string>& siteURLs();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<SystemUrlFooterView>& footerView() const { return footerView_; }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 44; }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0.1; }

private:
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<SystemUrlFooterView> footerView_;
};
