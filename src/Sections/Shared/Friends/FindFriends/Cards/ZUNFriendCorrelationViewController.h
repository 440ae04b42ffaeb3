#pragma once
#include <functional>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class ZUNFriendCorrelationModel;
class ZUNFriendCorrelationView;

// The controller of one friend-finding card view: fills its view for the
// card it is given, shows the red heart while liked, and opens the card
// user's homepage (album first) on a tap of the avatar, the photo pill or the
// all-info button, unless the intercepting block answers true. The
// find-friends page adds it as a child for every card view it makes. Main
// thread only.
class ZUNFriendCorrelationViewController : public ZUNUIViewController {
public:
    ZUNFriendCorrelationViewController();

    void loadView() override;
    void viewDidLoad() override;

    const std::shared_ptr<ZUNFriendCorrelationModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    bool liked() const { return liked_; }
    void setLiked(bool liked);
    const std::function<bool()>& interceptingBlock() const { return interceptingBlock_; }
    void setInterceptingBlock(std::function<bool()> block) { interceptingBlock_ = std::move(block); }

    std::shared_ptr<ZUNFriendCorrelationView> selfView();
    void touchHeaderOrButton();

private:
    std::shared_ptr<ZUNFriendCorrelationModel> model_;
    bool liked_ = false;
    std::function<bool()> interceptingBlock_;
};
