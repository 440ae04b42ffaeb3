#pragma once
// One photo of a display wall, opened from a "wall-image" entry ("wall_id",
// "wall_image_id"): the page loads the photo (GET "/walls/<wall>/images/<id>")
// and shows it in the photo browser, embedded once. The sender's own photo
// gets a delete button; after a confirmed delete the page leaves and posts
// "ZUNHandleRecordSuccessNotification" for the photo of the entry. A photo the
// server no longer has says "很抱歉，图片已被删除"; an entry without both ids
// or an answer without a photo shows the failure state. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIActionSheet.h"

class ZUNLoadingView;
class ZUNUserInfoModel;
class ZUNWebImageModelPhotoBrowserViewController;

class ZUNWallImageViewController : public ZUNUIViewController, public UIActionSheetDelegate {
public:
    static constexpr const char* kHandleRecordSuccessNotification = "ZUNHandleRecordSuccessNotification";

    // Registers "ZUNWallImageViewController" (the entry's parameters).
    static void registerScreen();
    static std::shared_ptr<ZUNWallImageViewController> initWithEntryParams(const Json& params);
    explicit ZUNWallImageViewController(PassKey<ZUNWallImageViewController>);

    const std::optional<std::string>& wallImageId() const { return wallImageId_; }
    const std::optional<std::string>& wallId() const { return wallId_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNUserInfoModel>& wallImageForUser() const { return wallImageForUser_; }
    const std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController>& photoBrowserViewController() const {
        return photoBrowserViewController_;
    }
    const std::shared_ptr<UIActionSheet>& deleteSheet() const { return deleteSheet_; }

    // The browser's parameters for a photo dictionary as the server sent it.
    static Json browserParameters(const Json& photo);

    void viewDidLoad() override;
    std::uint8_t preferredNavigationBarStyle() const override { return 1; }
    void loadData();
    void setupPhotoBrowseViewControllerWithParams(const Json& params);
    void detailBarButtonClickAction();
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) override;

private:
    std::optional<std::string> wallImageId_;
    std::optional<std::string> wallId_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNUserInfoModel> wallImageForUser_;
    std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> photoBrowserViewController_;
    std::shared_ptr<UIActionSheet> deleteSheet_;
};
