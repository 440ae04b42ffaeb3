#pragma once
// One tab of the build tool: its build list (the player's own list with the
// publishing queue for tab 2) filling the page, and the round publish button
// floating at the bottom centre, which slides away while the list scrolls
// down and comes back when it scrolls up. The button opens the publish page
// ("ZUNVMRTSimulatorPublishViewController", by its registered name) after a
// login check; while no such page is registered it says it is not available.
// Main thread only.

#include <cstdint>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UIButton;
class ZUNStyleSheet;
class ZUNVMRTListTableViewController;

class ZUNVMRTListWrapperViewController : public ZUNUIViewController {
public:
    static constexpr const char* kPublishScreen = "ZUNVMRTSimulatorPublishViewController";
    static constexpr const char* kPublishNotAvailable = "not available: build publish page";

    static std::shared_ptr<ZUNVMRTListWrapperViewController> initWithType(std::uint64_t type);
    explicit ZUNVMRTListWrapperViewController(std::uint64_t type);
    ~ZUNVMRTListWrapperViewController() override;

    // The list controller of a tab: the player's own list for 2, else the plain list.
    static std::shared_ptr<ZUNVMRTListTableViewController> classOfSubVCWithType(std::uint64_t type);

    void viewDidLoad() override;
    // Lets the navigation controller's edge swipe go back from here.
    void viewWillAppear(bool animated) override;
    // The button rests centred, addButtonBottomMargin above the bottom.
    void viewDidLayoutSubviews() override;

    std::uint64_t type() const { return type_; }
    const std::shared_ptr<ZUNVMRTListTableViewController>& listTableViewController() const {
        return listTableViewController_;
    }
    const std::shared_ptr<UIButton>& addLineupButton() const { return addLineupButton_; }
    ZUNStyleSheet* css() const { return css_; }

    void showQuestioningAskingButton();
    void hideQuestioningAskingButton();
    // The publish button's action.
    void handleAddingLineupAction();

private:
    std::uint64_t type_ = 0;
    std::shared_ptr<ZUNVMRTListTableViewController> listTableViewController_;
    std::shared_ptr<UIButton> addLineupButton_;
    ZUNStyleSheet* css_ = nullptr;
};
