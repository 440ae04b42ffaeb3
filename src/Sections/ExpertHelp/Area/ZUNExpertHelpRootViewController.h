#pragma once

#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class UIBarButtonItem;
class UIButton;
class ZUNExpertHelpModel;
class ZUNExpertHelpTableViewController;
class ZUNHTTPInterfaceManager;
class ZUNShareWebPageModel;
class ZUNStyleSheet;

// One expert area's page: loads the area (GET "/expert-help/<help id>") under
// its loading placeholder (a failure offers a retry by a tap), then hands the
// record to its embedded question list, which loads the first page of
// questions, and shows the floating ask button. Creating the page counts one
// view of the area on the device ("expert-help"), whether or not it loads.
// An area that carries share data ("share_data") gets a share button on the
// right of the bar, which shares it from this page (the sheet's targets set
// from the data at each tap; nothing without a network).
// The list holds the page weakly; the page owns it. Main thread only;
// request callbacks hold the page weakly.
class ZUNExpertHelpRootViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kViewCountType = "expert-help";
    static constexpr const char* kHelpIdParameter = "expert_help_id";

    // None without a non-empty text "expert_help_id".
    static std::shared_ptr<ZUNExpertHelpRootViewController> initWithEntryParams(const Json& params);
    static std::shared_ptr<ZUNExpertHelpRootViewController> initWithHelpId(const std::string& helpId);
    explicit ZUNExpertHelpRootViewController(std::string helpId);

    const std::string& helpId() const { return helpId_; }
    const std::shared_ptr<ZUNExpertHelpTableViewController>& tableViewController() const {
        return tableViewController_;
    }
    // Exists once the area has loaded.
    const std::shared_ptr<UIButton>& questioningAskingButton() const { return questioningAskingButton_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    // The area record, once loaded.
    const std::shared_ptr<ZUNExpertHelpModel>& model() const { return model_; }

    void loadHomePage();
    // Puts the share button in place (none for no data) and turns the bar's
    // tint white.
    void setupRightBarButtonItemWithShareInfo(const std::shared_ptr<ZUNShareWebPageModel>& shareData);
    // The share button, once the area brought share data.
    const std::shared_ptr<UIBarButtonItem>& shareBarButtonItem() const { return shareBarButtonItem_; }
    // Slides the ask button out of sight below the bottom (0.3 s), or back
    // 15 points above it (0.2 s); nothing when it is already there.
    void hideQuestioningAskingButton();
    void showQuestioningAskingButton();

    void viewDidLoad() override;
    std::uint8_t preferredNavigationBarStyle() const override { return 3; }
    // While the introduction page plays full screen.
    bool prefersStatusBarHidden() const override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

private:
    void setupWithModel(const std::shared_ptr<ZUNExpertHelpModel>& model);
    void setupQAView();
    // The bar shows once the list has scrolled past the banner.
    void setNavigationGradient();

    const std::string helpId_;
    ZUNStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNHTTPInterfaceManager> manager_;
    std::shared_ptr<ZUNExpertHelpTableViewController> tableViewController_;
    std::shared_ptr<UIButton> questioningAskingButton_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNExpertHelpModel> model_;
    std::shared_ptr<UIBarButtonItem> shareBarButtonItem_;
};

// The expert screens the rest of the app opens by name.
class ZUNExpertHelpScreens {
public:
    // Registers "ZUNExpertHelpRootViewController" (arguments: the entry's
    // parameters, "expert_help_id") and "ZUNExpertHelpEntryListViewController"
    // ("game_code", optional) with ZUNScreenRegistry. At start-up; main thread.
    static void registerScreens();
};
