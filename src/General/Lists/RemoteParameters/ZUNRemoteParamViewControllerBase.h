#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"

class UIButton;
class UIView;
class ZUNRemoteParamItemModel;

// A panel of the parameter bar: it slides its content down from under the
// bar over the list and dims the rest; a tap on the dimmed area closes it.
// The panel shows one parameter item, shared with the parameter manager, so
// writing its current value changes the manager's value.
//
// Open state: the view shown, the content at the top, the dimming (dismiss)
// button at alpha 1; closed: the view hidden, the content just above the top
// edge (clipped away), the dimming at alpha 0. isOpen reads the dimming's
// alpha, which an animation sets to its end value at once, so everyone
// knows the new state as soon as an animated show or hide starts. A new
// panel counts as open until its first hide. Main thread only.
class ZUNRemoteParamViewControllerBase : public ZUNUIViewController {
public:
    ZUNRemoteParamViewControllerBase();
    ~ZUNRemoteParamViewControllerBase() override;

    static constexpr double kAnimationDuration = 0.25;

    const std::shared_ptr<ZUNRemoteParamItemModel>& param() const { return param_; }
    // Takes the item only when isParamValid; otherwise keeps the earlier one.
    virtual void setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param);
    // Present, with a non-empty choices array, of acceptedParamStyle.
    bool isParamValid(const std::shared_ptr<ZUNRemoteParamItemModel>& param) const;

    // Runs after the panel changed the item's current value.
    std::function<void()> paramChangedBlock;
    // Run when an animated hiding or showing starts.
    std::function<void()> hidingBlock;
    std::function<void()> showingBlock;

    const std::shared_ptr<UIButton>& dismissButton() const { return dismissButton_; }

    void show(bool animated);
    void hide(bool animated) { hide(animated, nullptr); }
    // The completion runs when an animated hiding ends (finished, and not
    // opened again meanwhile); never when the panel was closed already.
    void hide(bool animated, std::function<void(bool finished)> completion);
    bool isOpen() const;

    // Hooks. Base: accepts nothing, no content, content as high as the panel.
    virtual std::optional<std::string> acceptedParamStyle() const { return std::nullopt; }
    virtual std::shared_ptr<UIView> contentView() const { return nullptr; }
    virtual void prepareForShow() {}
    virtual double preferredHeight() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

protected:
    void createComponentsBase();

private:
    std::shared_ptr<ZUNRemoteParamItemModel> param_;
    std::shared_ptr<UIButton> dismissButton_;
};
