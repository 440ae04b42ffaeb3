#pragma once

#include <memory>

#include "General/Lists/RemoteParameters/ZUNRemoteParamViewControllerBase.h"
#include "Platform/Foundation/NSRange.h"

class ZUNMenuView;

// The panel of a "dropdown" parameter: its choices (not their sub-choices)
// as a single-choice menu as high as its rows; the dimming fills the rest.
// Picking a row writes its value into the item (reporting the change when it
// differs) and closes the panel. Main thread only.
class ZUNRemoteParamDropdownViewController : public ZUNRemoteParamViewControllerBase {
public:
    ZUNRemoteParamDropdownViewController();
    ~ZUNRemoteParamDropdownViewController() override;

    const std::shared_ptr<ZUNMenuView>& menuView() const { return menuView_; }
    // The choice holding the current value; NSNotFound when none.
    NSUInteger selectedIndex() const;

    void viewDidLoad() override;
    void setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param) override;

    double preferredHeight() const override;
    std::optional<std::string> acceptedParamStyle() const override;
    std::shared_ptr<UIView> contentView() const override;
    void prepareForShow() override;

private:
    void createComponents();
    void setupUI();

    std::shared_ptr<ZUNMenuView> menuView_;
};
