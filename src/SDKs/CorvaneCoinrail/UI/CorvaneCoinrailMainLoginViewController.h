#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailLoginContainerView;
class NSTimer;
class UIButton;
class UILabel;
class UIView;

// One channel of the login grid: its pictures (paths in the SDK bundle), the
// text under it and what a tap does.
struct CorvaneCoinrailLoginEntry {
    std::string imageName;
    std::string imageNameClicked;
    std::string title;
    std::function<void()> action;
};

// The channel chooser of the user-management and change-user paths: up to
// five channels (guest, mobile account, mail account, messenger, microblog)
// chosen from the SDK configuration when the view loads, as a grid in
// portrait and a row in landscape (the status-bar orientation decides).
//
// Opened as the root of a new SDK stack (bar hidden), or pushed with a back
// button ("hasBackButton" in the route parameters, or set before the view
// loads). A finished login (guest, microblog app) and the messenger choice
// close the whole SDK dialog, wherever the screen sits in its stack.
//
// Main thread only.
class CorvaneCoinrailMainLoginViewController : public CorvaneCoinrailBaseViewController {
public:
    bool hasBackButton = false;

    const std::shared_ptr<UIView>& wrapperView() const { return wrapperView_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    // The portrait grid (null in landscape).
    const std::shared_ptr<CorvaneCoinrailLoginContainerView>& containerView() const { return containerView_; }
    // The landscape strip (null in portrait): per entry a 60 × 60 button and its label.
    const std::shared_ptr<UIView>& landscapeView() const { return landscapeView_; }
    const std::vector<CorvaneCoinrailLoginEntry>& loginEntryInfo() const { return loginEntryInfo_; }

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setupLoginEntryInfo();
    void setupViews();
    void setupViewsInPortrait();
    void setupViewsInLandscape();
    void renderCloseButton();

    void handleGuestLogin();
    void handleMobileLogin();
    void handleCorvaneLogin();
    void handleLumoLogin();
    void handleSinaWeiboLogin();

    void closeButtonPressed();
    void backButtonPressed();

    // The app came back to the foreground: the check runs one second later.
    void appWillEnterForegroundNotification();
    void handleEnterForegroundNotification();

    // Horizontal centres of the landscape entries in the 400-point strip.
    static std::vector<CGFloat> landscapeCentres(size_t count);

private:
    static bool statusBarIsLandscape();
    void runEntry(size_t index);
    std::shared_ptr<UIView> wrapperView_;
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<CorvaneCoinrailLoginContainerView> containerView_;
    std::shared_ptr<UIView> landscapeView_;
    std::vector<CorvaneCoinrailLoginEntry> loginEntryInfo_;
    std::shared_ptr<NSTimer> foregroundTimer_;
};
