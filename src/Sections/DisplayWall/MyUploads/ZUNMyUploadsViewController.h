#pragma once
// The user's own wall photos across all walls, newest first, each under a
// header row naming its wall and telling whether it runs (row 2i the header
// of photo i, row 2i+1 its photo). The user's stored uploads are sent again
// when the screen opens and head the list after every first load and pull to
// refresh; a deleted photo leaves the table and the data together. Entry
// "my_upload". Main thread only; server callbacks hold the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/Lists/ZUNUploadsTableViewController.h"

class HTTPRequestOperation;
class UIActivityIndicatorView;
class UILabel;
class ZUNStyleSheet;

class ZUNMyUploadsActivityCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MY_UPLOADS_ACTIVITY_CELL_ID";
    ZUNMyUploadsActivityCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // The wall's name; the tag "进行" (running), "结束" (ended) or empty with a
    // spinning indicator (no end time).
    void setupWithModel(const ZUNDisplayModel& model);
    void setHighlighted(bool highlighted, bool animated) override;

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicator() const { return indicator_; }

private:
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> tagLabel_;
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    ZUNStyleSheet* css_ = nullptr;
};

class ZUNMyUploadsViewController : public ZUNUploadsTableViewController,
                                   public ZUNDisplayWallPhotoDeleting,
                                   public UIActionSheetDelegate {
public:
    static constexpr const char* kEmptyTitle = "等您上传，分享欢乐";
    static constexpr int kSpan = 10;

    ZUNMyUploadsViewController();
    ~ZUNMyUploadsViewController() override;
    // Registers "ZUNMyUploadsViewController" with the screen registry.
    static void registerScreen();

    bool isRefreshingData() const { return isRefreshingData_; }
    std::uint64_t getDataType() const { return getDataType_; }
    const Models& gotDisplayArray() const { return gotDisplayArray_; }

    void getDataFromDBAndSendAgain();
    void showCustomEmptyLoadingView();
    // Opens the activity page of the wall with this list's photos of it.
    void showMyUploads(const std::string& wallId);
    void deleteRowAndDataWithImageId(const std::string& imageId) override;
    // Pull to refresh: the first page again, the pending photos on top.
    void refresh();

    // Hooks.
    std::shared_ptr<ZUNLoadingView> createLoadingView() override;
    void setupData() override;
    void setupView() override;
    void sendRequest() override;
    void getMoreDisplays() override;
    void expandDisplayCell(std::uint64_t row) override;
    Model displayModeForIndex(std::uint64_t index) const override;
    void detailBarButtonClickAction() override;
    void actionsAfterSendSuccess(const Model& model) override;
    void actionsAfterSendFail(const Model& model) override;
    void cancelActions(std::uint64_t position) override;

    // UIKit.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadingViewDidTap(ZUNLoadingView& view) override;
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void answered(const Json& images);
    void failed(const std::optional<std::string>& message);
    std::optional<std::size_t> rowOfSendingIdentifier(const std::optional<std::string>& identifier) const;

    std::shared_ptr<HTTPRequestOperation> operation_;
    bool isRefreshingData_ = false;
    bool noNeedsRefreshOnAppear_ = false;
    Models gotDisplayArray_;
    std::uint64_t getDataType_ = 0;
};
