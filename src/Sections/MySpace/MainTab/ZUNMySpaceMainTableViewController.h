#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class UIImage;
class ZUNMySpaceMainHeaderView;
class ZUNStartupTabItemModel;
class ZUNUITableView;

// The screen of the root tab bar's "my" tab, made once for the whole process.
// The header (ZUNMySpaceMainHeaderView) sits above a grouped list of function
// rows that the start-up configuration gives ("funcs.my" of
// "config/switches/opened-entrances.json"); each row's entry opens its screen
// through the entry router, after a login for every row but "setting".
//
// Rows with hints: "push" (a dot), "my_message" (the unread chats as a
// number, else a dot for new messages or notifications),
// "system_notification" (a dot), "my_upload" (the alert mark), "my_friend"
// (the friend requests as a number); "my-diamond" shows "%ld钻石", followed by
// "｜%ld任务可做" while tasks remain, for a logged-in user.
//
// The header's taps: the avatar or nickname opens the user info screen (the
// login pop-up for a visitor), the badge the verification page, the counters
// the flower account, the voice bubble the voice recorder, the background a
// new background picture (picked, cropped, scaled to at most 1080 wide,
// uploaded, saved as the profile's "background", shown and kept in the
// profile record so later redraws show it). A screen whose class is not
// registered opens as its "not available" placeholder.
//
// It follows the login user, the profile, the configuration, the badges and
// the asset notifications while it lives. Main thread.
class ZUNMySpaceMainTableViewController : public ZUNUIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate,
                                          public QWDSFilePickerTaskDelegate {
public:
    using ItemGroups = std::vector<std::vector<std::shared_ptr<ZUNStartupTabItemModel>>>;
    static constexpr const char* kUploadingStatus = "上传中";

    ZUNMySpaceMainTableViewController();
    ~ZUNMySpaceMainTableViewController() override;
    // Registers "ZUNMySpaceMainTableViewController" (no arguments).
    static void registerScreen();

    const std::shared_ptr<ZUNMySpaceMainHeaderView>& headerView() const { return headerView_; }
    const ItemGroups& itemGroupArray() const { return itemGroupArray_; }
    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    std::int64_t index() const { return index_; }

    // The first row whose entry "type" is the type; none for an empty type.
    std::optional<NSIndexPath> indexPathWithType(const std::string& type) const;
    // The detail text of the diamond row for the current counts.
    static std::string diamondText(std::int64_t diamonds, std::int64_t tasks);
    void reloadItems();
    void updateUserInfo();
    void updateHeaderViewFrame();
    void badgeChanged(const NSNotification& notification);
    void updateMyDiamondCell(const std::shared_ptr<UITableViewCell>& cell);
    // The background change from a picked (and cropped) picture on: scale,
    // token, upload, save, show.
    void changeBackgroundWithImage(const std::shared_ptr<UIImage>& picked);
    // The picture of at most maxSizeOfImage's width that is uploaded.
    static std::shared_ptr<UIImage> scaledBackgroundImage(const std::shared_ptr<UIImage>& picked);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    // The tab shows no navigation bar: the header reaches the top.
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleNone; }

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
    void willDisplayCell(UITableView& tableView, UITableViewCell& cell, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;
    void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task, float progress) override;

private:
    void setupHeaderView();
    void pushScreen(const std::string& className, const Json& arguments, bool hidesBottomBar);
    void openItem(const std::shared_ptr<ZUNStartupTabItemModel>& item);
    void changeBackground();
    void showBackgroundWithURL(const std::optional<NSURL>& url);
    void applyHint(UITableViewCell& cell, const std::string& type, bool animated);
    void refreshHints();
    void assetChanged(const NSNotification& notification);
    std::shared_ptr<ZUNStartupTabItemModel> itemAt(NSIndexPath indexPath) const;

    std::shared_ptr<ZUNMySpaceMainHeaderView> headerView_;
    ItemGroups itemGroupArray_;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::int64_t index_ = -1;
    std::shared_ptr<UIView> albumStrip_;
    std::shared_ptr<QWDSFilePickerTask> uploadTask_;
};
