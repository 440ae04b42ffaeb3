#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/UIKit/UIView.h"

class NSNotification;
class UIButton;
class UIImageView;
class UILabel;
class UIViewController;

// A thin bar that slides down from under a screen's navigation bar (or the
// status bar when the screen shows none) while the network is in one of the
// observed reachability states (−1 undetermined, 0 none, 1 mobile, 2 Wi-Fi),
// and slides back up when it leaves them. The bar's alpha is its state: 1
// shown, 0 dismissed (a new bar is opaque, so the first show after creation
// needs a dismiss first). Follows the shared reachability monitor's change
// notification while monitoring. Main thread.
class ZUNNetworkStatusBarView : public UIView {
public:
    ZUNNetworkStatusBarView();
    explicit ZUNNetworkStatusBarView(CGRect frame);
    ~ZUNNetworkStatusBarView() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    std::optional<std::string> title() const;
    void setTitle(const std::optional<std::string>& title);
    std::function<void()> actionBlock;
    double animationDuration = 0.4;
    const std::set<long>& obvservedStatus() const { return observedStatus_; }

    std::shared_ptr<UIViewController> ownerViewController() const { return owner_.lock(); }
    // Keeps the controller weakly and adds the bar to its view.
    void setOwnerViewController(const std::shared_ptr<UIViewController>& controller);

    // Stops earlier monitoring, keeps the states, follows the notification,
    // and applies the current state on the next turn of the main queue.
    void startMonitoring(const std::set<long>& states);
    void stopMonitoring();
    void networkStateChanged(const NSNotification& notification);
    void updateUIForState(long state);
    static std::optional<std::string> titleForNetworkStatus(long state);

    void showWithButton(bool showButton);
    void dismiss();
    // The hidden place: just behind the bar above it.
    CGRect beginFrame() const;
    void setFrameWithConstraints(CGRect frame);

    // The retry button takes taps round(W × 8 / 720) points outside its edges.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();
    void setupUI();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> button_;
    std::weak_ptr<UIViewController> owner_;
    std::set<long> observedStatus_;
    bool monitoring_ = false;
};
