#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class PersonalInts;
class PositionObj;
class UIRefreshControl;
class noDataTipsView;

// "我的收藏": the user's favourite positions, reloaded each time the screen
// appears (first 100) and on a pull (first 1000); a swipe ("取消\n收藏")
// removes one, a tap opens its details page. A failed load empties the list;
// a failed removal keeps the row; neither shows a message. A removal's
// answer takes out the position by its code from the rows shown when it
// comes. Main thread only.
class CollectionsVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr std::int64_t kAppearPageSize = 100;
    static constexpr std::int64_t kRefreshPageSize = 1000;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void onRefreshControlValueChanged();

    const std::vector<std::shared_ptr<PositionObj>>& positions() const { return positions_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return "取消\n收藏";
    }
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<PersonalInts> ints_;
    std::vector<std::shared_ptr<PositionObj>> positions_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<noDataTipsView> noDataTips_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
};
