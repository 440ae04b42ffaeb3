#pragma once
// The build tool ("lineup_l10"): three tabs of builds in the section control
// of the navigation bar, "推荐搭配", "玩家搭配" and "我的搭配", each a list
// wrapper made (and loading) when the page loads. The very first opening
// shows the recommended builds and notes it; every later one the players'.
// "我的搭配" needs a login: a cancelled login goes back to the tab the user
// came from. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/SegmentedViewController/ZUNSegmentedViewController.h"

class ZUNVMRTListWrapperViewController;

class ZUNVMRTRootViewController : public ZUNSegmentedViewController {
public:
    static constexpr const char* kScreenName = "ZUNVMRTRootViewController";

    // The start tab from the first-launch flag (recording the first launch).
    static std::shared_ptr<ZUNVMRTRootViewController> init();
    static std::shared_ptr<ZUNVMRTRootViewController> initWithType(std::uint64_t type);
    explicit ZUNVMRTRootViewController(std::uint64_t type);
    ~ZUNVMRTRootViewController() override;
    // Registers "ZUNVMRTRootViewController" (made with init; no arguments).
    static void registerScreen();

    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override;
    void viewDidLoad() override;

    std::uint64_t startType() const { return startType_; }
    const std::map<NSIndexPath, std::shared_ptr<ZUNVMRTListWrapperViewController>>& subViewControllers() const {
        return subViewControllers_;
    }
    const std::shared_ptr<ZUNVMRTListWrapperViewController>& currentHeroCollectionViewController() const {
        return currentHeroCollectionViewController_;
    }

    // Selects the tab of the index path's section as a tap would.
    void switchToIndePath(NSIndexPath indexPath);
    std::shared_ptr<ZUNVMRTListWrapperViewController> wrapperViewControllerAtIndex(NSIndexPath indexPath) const;
    void selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) override;
    // "RECOMMENDED", "USER", "MINE" for the sections 0, 1, 2.
    static std::optional<std::string> stringFromIndexPath(NSIndexPath indexPath);
    static std::uint64_t getTypeFromIndex(NSIndexPath indexPath);
    static bool isShowGroupSegmentedControlWithType(std::uint64_t type);
    void setShowGroupSegmentedControlWithType(std::uint64_t type);

private:
    void showWrapperAtIndexPath(NSIndexPath indexPath);
    void selectSection(long section);

    std::uint64_t startType_ = 0;
    std::map<NSIndexPath, std::shared_ptr<ZUNVMRTListWrapperViewController>> subViewControllers_;
    std::shared_ptr<ZUNVMRTListWrapperViewController> currentHeroCollectionViewController_;
};
