#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFindFriendLoadingState.h"

class ShimmeringView;
class UIButton;
class UIImageView;
class UILabel;

// Fills a place of the find-friends deck for which no user card has come:
// a grey placeholder picture with a moving shine while cards load (and once
// all are known), the picture with "网络不给力，请稍后：" and a "重试" button
// after a failed load. Before any state is set everything shows, without the
// shine. The retry button only runs retryBlock. Main thread only.
class ZUNFriendLoadingStateCardView : public UIView {
public:
    ZUNFriendLoadingStateCardView();
    explicit ZUNFriendLoadingStateCardView(CGRect frame);

    NSInteger loadingState() const { return loadingState_; }
    // A value other than 0 to 3 is kept but changes nothing on screen.
    void setLoadingState(NSInteger state);

    const std::function<void()>& retryBlock() const { return retryBlock_; }
    void setRetryBlock(std::function<void()> block) { retryBlock_ = std::move(block); }
    // The retry button's action.
    void retry();

    const std::shared_ptr<ShimmeringView>& loadingShimmeringView() const { return loadingShimmeringView_; }
    const std::shared_ptr<UIImageView>& backgroundPlaceholderImageView() const {
        return backgroundPlaceholderImageView_;
    }
    const std::shared_ptr<UILabel>& retryLabel() const { return retryLabel_; }
    const std::shared_ptr<UIButton>& retryButton() const { return retryButton_; }

private:
    void createComponents();

    NSInteger loadingState_ = ZUNFindFriendLoadingStateIdle;
    std::function<void()> retryBlock_;
    std::shared_ptr<ShimmeringView> loadingShimmeringView_;
    std::shared_ptr<UIImageView> backgroundPlaceholderImageView_;
    std::shared_ptr<UILabel> retryLabel_;
    std::shared_ptr<UIButton> retryButton_;
};
