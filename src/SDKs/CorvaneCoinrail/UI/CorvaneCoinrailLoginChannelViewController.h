#pragma once
#include <memory>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class UIButton;
class UIView;

// The first login screen of a player without saved accounts: the mail
// account, the mobile account and the microblog, each an icon button and a
// caption button in one container. Opened by the router ("loginChannel"):
// route type 1 as the root of a new SDK stack, 0 pushed.
//
// Channels follow the configuration when the view loads: without mobile
// login the microblog takes the mobile slot; microblog off hides it.
//
// Main thread only.
class CorvaneCoinrailLoginChannelViewController : public CorvaneCoinrailBaseViewController {
public:
    const std::shared_ptr<UIButton>& qwdsButton1() const { return qwdsButton1_; }
    const std::shared_ptr<UIButton>& qwdsButton2() const { return qwdsButton2_; }
    const std::shared_ptr<UIButton>& phoneButton1() const { return phoneButton1_; }
    const std::shared_ptr<UIButton>& phoneButton2() const { return phoneButton2_; }
    const std::shared_ptr<UIButton>& sinaButton1() const { return sinaButton1_; }
    const std::shared_ptr<UIButton>& sinaButton2() const { return sinaButton2_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    // The bar's left button (cancel image when presented, back image when pushed).
    const std::shared_ptr<UIButton>& leftButton() const { return leftButton_; }
    // Its image's name in the theme.
    const std::string& leftButtonImageName() const { return leftButtonImageName_; }

    // The container's top where the layout leaves it.
    static constexpr CGFloat kContainerTop = 80;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void setupView();
    void setupNavbar();

    void qwdsLogin();
    void phoneLogin();
    void sinaLogin();
    void close();

private:
    std::shared_ptr<UIButton> qwdsButton1_, qwdsButton2_, phoneButton1_, phoneButton2_, sinaButton1_, sinaButton2_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIButton> leftButton_;
    std::string leftButtonImageName_;
};
