#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class UIActivityIndicatorView;
class UIButton;
class UICollectionViewFlowLayout;
class UIImageView;
class UILabel;
class ZUNActionSheet;
class ZUNEasyHitButton;
class ZUNUserInfoModel;

// One listener's avatar, cut round, or the "more" mark.
class ZUNMySpaceVoicePlayedAvatarCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNMySpaceVoicePlayedAvatarCollectionViewCell";

    ZUNMySpaceVoicePlayedAvatarCollectionViewCell();
    explicit ZUNMySpaceVoicePlayedAvatarCollectionViewCell(CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    // Whether the cell shows the "more" mark (else an avatar).
    bool showsMoreIndicator() const { return showsMoreIndicator_; }
    void setAvatar(const std::optional<NSURL>& url);
    void setMoreIndicator();

private:
    void createComponents();

    std::shared_ptr<UIImageView> imageView_;
    bool showsMoreIndicator_ = false;
};

// Who listened to the user's voice introduction: the count, up to ten
// avatars (the tenth the "more" mark when there are others), playing the
// introduction from the profile's URL, and re-recording, which asks first
// and then calls retryBlock. The recorder holds it as a child screen. Main
// thread only.
class ZUNMySpaceVoicePlayedViewController : public ZUNUIViewController,
                                            public UICollectionViewDataSource,
                                            public UICollectionViewDelegate,
                                            public ZUNLoadingViewDelegate {
public:
    static constexpr long kRequestedListeners = 10;
    static constexpr long kAvatarsInARow = 5;

    ZUNMySpaceVoicePlayedViewController();
    ~ZUNMySpaceVoicePlayedViewController() override;

    void setRetryBlock(std::function<void()> block) { retryBlock_ = std::move(block); }
    const std::function<void()>& retryBlock() const { return retryBlock_; }

    const std::vector<std::shared_ptr<ZUNUserInfoModel>>& users() const { return users_; }
    long totalCount() const { return totalCount_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UICollectionViewFlowLayout>& flowLayout() const { return flowLayout_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UIButton>& playButton() const { return playButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    const std::shared_ptr<ZUNEasyHitButton>& retryButton() const { return retryButton_; }
    const std::shared_ptr<ZUNActionSheet>& currentConfirmMessageActionSheet() const { return confirmSheet_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void loadData();
    void reloadData();
    void setEmpty();
    // "%@''" of the whole seconds.
    void setDuration(double seconds);
    void setStop();
    void setPlaying();
    void playOrStopButtonTouched();
    void retryButtonTouched();
    void voicePlaying(long state, double currentTime, double totalTime, const NSErrorPtr& error);

    // UICollectionViewDataSource / UICollectionViewDelegate.
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    // ZUNLoadingViewDelegate.
    void loadingViewDidTap(ZUNLoadingView&) override;

    // Whether item i shows the "more" mark.
    bool itemShowsMoreIndicator(NSInteger item) const;

private:
    void createComponents();
    void fadeAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible);
    void showConfirmMessage(const std::string& message, const std::string& acceptTitle,
                            std::function<void()> acceptBlock);

    std::function<void()> retryBlock_;
    std::vector<std::shared_ptr<ZUNUserInfoModel>> users_;
    long totalCount_ = 0;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UIButton> playButton_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<ZUNEasyHitButton> retryButton_;
    std::shared_ptr<ZUNActionSheet> confirmSheet_;
};
