#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/PageMenu/ZUNPageMenuViewController.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIScrollView;
class UITableView;
class ZUNColligateListTableViewController;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNSpecialAreaRootHeaderView;
class ZUNSpecialAreaRootModel;
class ZUNSpecialAreaStyleSheet;

// The zone tab's page for one game: the header (picture, icon, name, role
// line, entrance tiles) over a page menu with one article list per zone tab.
// It shows the last shown zone of the zone tab (ZUNSpecialAreaShowLogic),
// described by GET "/zones/v2/<game code>", and loads again on a go-to-zone
// request with a code, on every login change and on a retry tap.
//
// Made once by the root tab bar and kept ("ZUNSpecialAreaRootViewController"
// in the screen registry). Until the first successful load it shows its empty
// header; a later failure leaves the last zone under the failure placeholder.
//
// Failures of a load:
// - the server answers HTTP 404 for the zone: a go-to-zone request with only
//   the set-first key true, which turns the zone tab back into the zone list;
// - a status containing "not login" while no login screen shows: log out and
//   load again, once; a "not login" answer to that second load (or to any
//   load before a successful one) shows the failure placeholder instead, so
//   a server that refuses the anonymous player cannot keep the page logging
//   out and loading for ever;
// - anything else: the failure placeholder, whose tap loads again.
//
// The header follows the shown list upwards until it has left the screen and
// stretches when the list is pulled down past its top; the menu bar sits on
// the header's bottom edge. All lists share one vertical position. Main
// thread only; answers hold the page weakly.
class ZUNSpecialAreaRootViewController : public ZUNPageMenuViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kMenuItemIdentifier = "itemIdentifier";
    static constexpr const char* kNotLoginStatus = "not login";
    static constexpr int kNotFoundHTTPStatus = 404;

    explicit ZUNSpecialAreaRootViewController(PassKey<ZUNSpecialAreaRootViewController>);
    ~ZUNSpecialAreaRootViewController() override;
    // The page, registered for the go-to-zone request.
    static std::shared_ptr<ZUNSpecialAreaRootViewController> init();
    // Registers "ZUNSpecialAreaRootViewController" (no arguments).
    static void registerScreen();

    ZUNSpecialAreaStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNSpecialAreaRootModel>& model() const { return model_; }
    const std::shared_ptr<ZUNSpecialAreaRootHeaderView>& headerView() const { return headerView_; }
    const std::vector<std::string>& menuList() const { return menuList_; }
    const std::vector<std::shared_ptr<ZUNColligateListTableViewController>>& subVCs() const { return subVCs_; }
    CGPoint scrollViewOffset() const { return scrollViewOffset_; }
    bool isShowLightStatusBar() const { return isShowLightStatusBar_; }
    void setIsShowLightStatusBar(bool light);
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleNone; }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

    // Loads and shows the zone (nothing without a code).
    void loadDataWithGameCode(const std::optional<std::string>& gameCode);
    // Drops the tab lists, then loads the zone.
    void reloadDataWithGameCode(const std::optional<std::string>& gameCode);
    // The go-to-zone handler: a non-empty code leaves the first-time state,
    // becomes the last shown zone and is loaded; without one nothing happens.
    void changeSpecialArea(const NSNotification& notification);
    // Posts the go-to-zone request with only the set-first key true.
    void resetToGameList(const std::optional<std::string>& gameCode);
    void handleRoleButtonWithType(long type);
    // Pushes the game page of the last shown zone.
    void showGameDetail();
    // Pushes a new zone list page.
    void showGameList();

    // Header geometry.
    CGFloat yContentInset() const;
    CGFloat tabFrameMinYForOffsetY(CGFloat offsetY) const;
    void layout();

    std::shared_ptr<ZUNColligateListTableViewController> currentSubVC() const;
    std::shared_ptr<UITableView> currentTableView() const;

    // Page menu data source.
    std::vector<std::string> titlesForPageMenu() override { return menuList_; }
    std::shared_ptr<UIViewController> pageMenuViewControllerAtPage(std::size_t index) override;
    std::shared_ptr<UIButton> pageMenuItemAtIndex(std::size_t index, const std::string& title) override;
    std::string pageMenuItemReuseIdentifier() const override { return kMenuItemIdentifier; }
    void pageMenuPageWillDisappear(std::size_t index) override;
    void pageMenuPageDidAppear(std::size_t index) override;

    void loadingViewDidTap(ZUNLoadingView& view) override;

private:
    void setupHeaderView();
    void setupPageMenu();
    void updateHeaderView();
    void updateMenuView();
    void openEntrance(const Json& entry);
    void loadFailed(const std::optional<std::string>& gameCode,
                    const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure);

    ZUNSpecialAreaStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNSpecialAreaRootModel> model_;
    std::shared_ptr<ZUNSpecialAreaRootHeaderView> headerView_;
    std::vector<std::string> menuList_;
    std::vector<std::shared_ptr<ZUNColligateListTableViewController>> subVCs_;
    CGPoint scrollViewOffset_{0, 0};
    bool isShowLightStatusBar_ = false;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    // Set by the logout a "not login" answer led to; cleared by a successful load.
    bool loggedOutForNotLogin_ = false;
    bool observing_ = false;
};
