#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class UIImageView;
class UILabel;
class ZUNPresentFlowerAccountHeaderView;
class ZUNUITableView;

// One record of the giveable flowers: the flower picture, the server's text
// ("desc") and its relative time ("time", seconds). A record without a
// non-empty "desc" and a numeric "time" shows the picture only.
class ZUNPresentFlowerRewardedTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNPresentFlowerRewardedTableViewCell";

    ZUNPresentFlowerRewardedTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNPresentFlowerRewardedTableViewCell() override;

    const std::shared_ptr<UIImageView>& flowerImageView() const { return flowerImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    void setData(const Json& record);
    void prepareForReuse() override;

private:
    std::shared_ptr<UIImageView> flowerImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
};

// The "可送的鲜花" tab of the flower account: a banner with the flowers the
// user can still give ("可送出去的鲜花", the flower store's count) over one
// unpaged list of the recent records (GET
// "/flowers/mine/types/flower/recent-records"). The banner follows the
// store's count; when the count rises the list reloads quietly (no loading
// state, a failure leaves the screen as it was). Only an answer with at least
// one record replaces the list. Rows cannot be selected. Main thread only.
class ZUNPresentFlowerRewardedViewController : public ZUNUIViewController,
                                               public ZUNLoadingViewDelegate,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
public:
    static constexpr const char* kHeaderTitle = "可送出去的鲜花";

    ZUNPresentFlowerRewardedViewController();
    ~ZUNPresentFlowerRewardedViewController() override;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNPresentFlowerAccountHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const Json& data() const { return data_; }

    void loadData(bool quiet);
    void adjustScrollViewContentInsets();
    void layoutHeaderView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void createComponents();
    void flowerCountChangedNotification(const NSNotification& notification);
    double topGuide();

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNPresentFlowerAccountHeaderView> headerView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    Json data_ = Json::array();
};
