#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UITextView.h"

class UIButton;
class UIImage;
class UIImageView;
class ZUNActivityModel;
class ZUNInputValidatorLimitationModel;
class ZUNStyleSheet;
class ZUNUploadManager;
class ZUNWarningLengthFlowTextView;

// One photo of the send-photo grid: an aspect-filled, clipped image view
// over the whole cell.
class ZUNSendPhotoCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSendPhotoCollectionViewCell";
    explicit ZUNSendPhotoCollectionViewCell(CGRect frame);
    std::shared_ptr<UIImageView> imageView() const { return imageView_; }

private:
    std::shared_ptr<UIImageView> imageView_;
};

// The modal screen on which the user describes a photo just taken or picked
// and sends it to an activity's wall (the scene "SendPhotoVC" of the
// storyboard "DisplayWall"). The opener sets imageArray, activity, fromType
// and sendAction, wraps it in a navigation controller and presents it.
//
// "发送" trims the description, checks it against the display-wall limits
// (a refusal shows the validator's message as an error HUD and the screen
// stays), queues a ZUNSendPhotoOperation under the time of the send (Unix
// seconds with the fraction, in decimal text) on the shared upload manager,
// calls sendAction (description, photos, sending identifier, wall id, wall
// name, wall end time) and dismisses itself; the upload's outcome belongs to
// the lists. The send button follows the untrimmed text as it is typed.
// "取消" asks "确定退出此次编辑？" ("取消" / "确定") before leaving.
//
// Main thread only.
class ZUNSendPhotoViewController : public ZUNUIViewController,
                                   public UITextViewDelegate,
                                   public UICollectionViewDataSource,
                                   public UICollectionViewDelegate,
                                   public UIAlertViewDelegate,
                                   public ZUNImageZoomTransitionSource {
public:
    using SendAction = std::function<void(const std::string& desc, const std::vector<std::shared_ptr<UIImage>>& images,
                                          const std::string& identifier, const std::string& wallId,
                                          const std::string& wallName, std::int64_t wallEndTime)>;
    static constexpr const char* kStoryboardName = "DisplayWall";
    static constexpr const char* kSceneIdentifier = "SendPhotoVC";
    static constexpr const char* kCancelQuestion = "确定退出此次编辑？";

    ZUNSendPhotoViewController();
    ~ZUNSendPhotoViewController() override;

    // Registers the scene with the storyboard registry (once).
    static void registerScene();

    // Set by the opener before the screen loads.
    SendAction sendAction;
    std::weak_ptr<ZUNActivityModel> activity;
    std::vector<std::shared_ptr<UIImage>> imageArray;
    std::uint64_t fromType = 0;

    std::shared_ptr<ZUNWarningLengthFlowTextView> textView() const { return textView_; }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_; }
    std::shared_ptr<UIButton> rightButton() const { return rightButton_; }
    std::shared_ptr<ZUNUploadManager> uploadManager() const { return uploadManager_; }

    void viewDidLoad() override;
    // The keyboard is up once the screen is on screen.
    void viewDidAppear(bool animated) override;

    // The actions of the bar buttons.
    void sendPhoto();
    void cancel();

    // The sending identifier of a send at that moment (Unix seconds).
    static std::string sendingIdentifierForTime(double secondsSince1970);

    // UITextViewDelegate
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    // UICollectionViewDataSource / UICollectionViewDelegate
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    // UIAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;
    // ZUNImageZoomTransitionSource
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json& context) override;

private:
    void leave();
    CGRect windowFrameOfItem(NSInteger item) const;

    std::shared_ptr<ZUNWarningLengthFlowTextView> textView_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUNInputValidatorLimitationModel> limits_;
    ZUNStyleSheet* style_ = nullptr;
    std::shared_ptr<ZUNUploadManager> uploadManager_;
    std::shared_ptr<UIButton> rightButton_;
    std::shared_ptr<UIAlertView> cancelAlert_;
};
