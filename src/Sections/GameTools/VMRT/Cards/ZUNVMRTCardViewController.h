#pragma once
// A screen whose whole view is one VMRT card (ZUNVMRTCardView) showing the
// view of an embedded child controller. The card is made when the view
// loads: title, modify button and modify block set before that are stored but
// reach the card only when set again after loading (subclasses set them in
// their own viewDidLoad). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"

class ZUNVMRTCardView;

class ZUNVMRTCardViewController : public ZUNUIViewController {
public:
    using ModifyBlock = std::function<void()>;

    ZUNVMRTCardViewController();

    // The base screen's work, then the card filling the view.
    void viewDidLoad() override;

    bool isShowModifyButton() const { return isShowModifyButton_; }
    void setIsShowModifyButton(bool show);
    const std::optional<std::string>& titleString() const { return titleString_; }
    void setTitleString(std::optional<std::string> title);
    const ModifyBlock& modifyBlock() const { return modifyBlock_; }
    void setModifyBlock(ModifyBlock block);

    // Embeds controller as a child and shows its view as the card's content
    // (default content constraints). Answers it; none (nothing embedded) for none.
    std::shared_ptr<UIViewController> addContentViewController(const std::shared_ptr<UIViewController>& controller);

    const std::shared_ptr<ZUNVMRTCardView>& titleAndContentView() const { return titleAndContentView_; }
    const std::shared_ptr<UIViewController>& contentViewController() const { return contentViewController_; }

private:
    bool isShowModifyButton_ = false;
    std::optional<std::string> titleString_;
    ModifyBlock modifyBlock_;
    std::shared_ptr<ZUNVMRTCardView> titleAndContentView_;
    std::shared_ptr<UIViewController> contentViewController_;
};
