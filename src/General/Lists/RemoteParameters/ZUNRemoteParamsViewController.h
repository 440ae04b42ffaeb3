#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"

class CALayer;
class UIView;
class ZUNDropdownButton;
class ZUNHollowView;
class ZUNRemoteParamViewControllerBase;
class ZUNTabControl;

// The bar of a server-described list's parameters under the navigation bar.
// A "horizontal" item becomes a tab control of its choices (the first such
// item only); a "grid" or "dropdown" item a dropdown button whose panel
// slides down under the bar; items of any other style show nothing. One
// panel is open at a time: opening another closes the open one first, and
// only the panel asked for last opens. A choice writes the item's current
// value and reports the item through paramChangedBlock.
//
// The view covers the list under the bar but, while no panel is open, takes
// touches only inside the bar. Layout: with buttons only, N equal cells; with
// the tab control only, the whole bar; with both, buttons of menuButtonWidth
// at the left and the tab control over the rest. Main thread only.
class ZUNRemoteParamsViewController : public ZUNUIViewController {
public:
    ZUNRemoteParamsViewController();
    ~ZUNRemoteParamsViewController() override;

    const ZUNRemoteParamItems& params() const { return params_; }
    // Rebuilds the bar (every panel closed) unless the same items, in the
    // same order, are held already; hides the view while there are none.
    void setParams(const ZUNRemoteParamItems& params);

    std::function<void(const std::shared_ptr<ZUNRemoteParamItemModel>&)> paramChangedBlock;

    // The first "horizontal" item, or null.
    std::shared_ptr<ZUNRemoteParamItemModel> horizontalParamItemModel() const;
    // groupSegmentedControlHeight while at least one item shows in the bar,
    // else 0.
    double barHeight() const;
    bool isOpen() const;
    std::shared_ptr<ZUNRemoteParamViewControllerBase> openParam() const;
    void closeAllPanels();
    void dropdownButtonTouched(const std::shared_ptr<ZUNDropdownButton>& button);

    const std::shared_ptr<UIView>& barView() const { return barView_; }
    const std::shared_ptr<CALayer>& barViewBottomLineLayer() const { return barViewBottomLineLayer_; }
    const std::vector<std::shared_ptr<CALayer>>& barViewSeperatorLayers() const { return barViewSeperatorLayers_; }
    const std::vector<std::shared_ptr<ZUNRemoteParamViewControllerBase>>& paramViewControllers() const {
        return paramViewControllers_;
    }
    const std::vector<std::shared_ptr<ZUNDropdownButton>>& dropdownButtons() const { return dropdownButtons_; }
    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void createComponents();
    void clearUI();
    void setupUI();
    void createUI();
    void createUIForGridParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item);
    void createUIForDropdownParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item);
    void addPanel(const std::shared_ptr<ZUNRemoteParamViewControllerBase>& panel);
    std::shared_ptr<ZUNDropdownButton> createDropdownButton();
    void createUIForHorizontalParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item);
    void setupEvents();
    void updateUIData();
    void setupLayout();
    void setupStyle();
    void setupSeperatorLayers();
    void updateLayoutForSeperatorLayers();
    void updateView();
    std::shared_ptr<ZUNHollowView> hollowView() const;

    ZUNRemoteParamItems params_;
    bool hasParams_ = false;
    std::shared_ptr<UIView> barView_;
    std::shared_ptr<CALayer> barViewBottomLineLayer_;
    std::vector<std::shared_ptr<CALayer>> barViewSeperatorLayers_;
    std::vector<std::shared_ptr<ZUNRemoteParamViewControllerBase>> paramViewControllers_;
    std::vector<std::shared_ptr<ZUNDropdownButton>> dropdownButtons_;
    std::shared_ptr<ZUNTabControl> tabControl_;
    std::shared_ptr<ZUNRemoteParamViewControllerBase> targetOpenParam_;
};
