#pragma once
// The page of one display-wall activity, opened from a "wall" entry
// ("wall_id", "game_id", "is_present"), from a game's past activities or from
// the user's uploads. The wall list (ZUNDisplayWallTableViewController) fills
// it; over the list the page keeps a take-picture button, a ring indicator
// while the wall reloads, an image that fills up while the list is pulled down
// and a dark gradient under the top bar, all driven by the list's callbacks.
// It opens the rules page, the photo picker, the send-photo screen and (from
// an entry) the game's other activities, and it
// deletes a photo of the user's once the list's sheet is answered: the row of
// the photo removed leaves the table (the table and the data stay in step).
//
// The send-photo screen belongs to sending; until sendPhotoScreenMaker is
// installed, taking a picture says "not available". Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UIActionSheet.h"

class UIButton;
class UIImage;
class ZUNActivityModel;
class ZUNDisplayModel;
class ZUNDisplayWallStyleSheet;
class ZUNDisplayWallTableViewController;
class ZUNImageProgressView;
class ZUNRingLoadingView;

class ZUNActivityByIDViewController : public ZUNUIViewController, public UIActionSheetDelegate {
public:
    // What the send-photo screen hands back for a photo just written:
    // description, images, sending identifier, wall id, wall name, wall end.
    using SendAction = std::function<void(const std::string& desc, const std::vector<std::shared_ptr<UIImage>>& images,
                                          const std::string& identifier, const std::string& wallId,
                                          const std::string& wallName, std::int64_t wallEndTime)>;
    struct SendPhotoRequest {
        std::shared_ptr<UIImage> image;
        std::shared_ptr<ZUNActivityModel> activity;
        std::uint64_t fromType = 0;
        SendAction sendAction;
    };
    // Makes the send-photo screen (installed by sending); empty: not available.
    static std::function<std::shared_ptr<UIViewController>(SendPhotoRequest)>& sendPhotoScreenMaker();

    // Registers "ZUNActivityByIDViewController" (the entry's parameters).
    static void registerScreen();
    static std::shared_ptr<ZUNActivityByIDViewController> initWithEntryParams(const Json& params);

    ZUNActivityByIDViewController();
    ~ZUNActivityByIDViewController() override;

    void setupWithEntry(const Json& params);
    void commonSetup() {}

    // Set by the opener before the view loads.
    std::optional<std::string> gameId;
    std::optional<std::string> activityId;
    bool isPastActivity = false;
    bool showOtherActivities = false;
    std::vector<std::shared_ptr<ZUNDisplayModel>> originActivityModels;
    std::weak_ptr<UIViewController> originVC;
    bool isPresent = false;
    std::uint64_t sendPhotoFrom = 0;

    const std::shared_ptr<ZUNDisplayWallTableViewController>& activityTableVC() const { return activityTableVC_; }
    const std::shared_ptr<UIButton>& takePictureButton() const { return takePictureButton_; }
    // "其他活动": runs toPastActivityTableView; only on a page opened from an
    // entry (showOtherActivities), hidden while the game is unknown.
    const std::shared_ptr<UIButton>& otherActivitiesButton() const { return otherActivitiesButton_; }
    const std::shared_ptr<ZUNRingLoadingView>& ringLoadingView() const { return ringLoadingView_; }
    const std::shared_ptr<ZUNImageProgressView>& imageProgressView() const { return imageProgressView_; }
    const std::shared_ptr<UIView>& gradientMaskView() const { return gradientMaskView_; }

    void viewDidLoad() override;
    std::uint8_t preferredNavigationBarStyle() const override { return isPresent ? 1 : 3; }
    void applyCustomNavigationBarStyle() override;

    void setupData();
    void setupView();
    void takePictureAction();
    void showPhotoPicker();
    void photoPicked(const std::shared_ptr<UIImage>& image);
    // Nothing: show the button where it is; a number: slide it out (> 0) or
    // back (< 0).
    void showOrHideTakePictureButton(std::optional<double> difference);
    // Pushes the game's other activities (the scene "PastTableVC" of the
    // storyboard "DisplayWall"), leaving this one out; "not available" while
    // the scene is not registered.
    void toPastActivityTableView();
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet, long buttonIndex) override;

    static constexpr const char* kOtherActivitiesTitle = "其他活动";
    static constexpr const char* kPastActivitiesNotAvailable = "not available: past activities";

private:
    void deleteOperatedPhoto();
    void updateOtherActivitiesButton();

    std::shared_ptr<UIButton> takePictureButton_;
    std::shared_ptr<UIButton> otherActivitiesButton_;
    std::shared_ptr<ZUNDisplayWallTableViewController> activityTableVC_;
    ZUNDisplayWallStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNImageProgressView> imageProgressView_;
    std::shared_ptr<ZUNRingLoadingView> ringLoadingView_;
    std::shared_ptr<UIView> gradientMaskView_;
};

// A screen under an activity page that lists the same photos (the user's
// uploads) drops a photo deleted on the page.
class ZUNDisplayWallPhotoDeleting {
public:
    virtual ~ZUNDisplayWallPhotoDeleting() = default;
    virtual void deleteRowAndDataWithImageId(const std::string& imageId) = 0;
};
