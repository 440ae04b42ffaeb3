#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableView.h"

class NSAttributedString;
class ZUNAuthenticationConditionCell;
class ZUNBottomView;
class ZUNPersonAuthenticationHeadView;
class ZUNPersonAuthenticationStyleSheet;
class ZUNUITableView;
class ZUNUserInfoModel;

// The real-person verification page "真人认证": a blue header, the benefits of
// being verified, the conditions for applying, two notes on the review and,
// while the current user is not verified, a bar along the bottom edge whose
// state follows the current user's status and profile completeness.
//
// Type 2 is one's own page (opened for the current user's record): the large
// badge, and "你已经通过真人认证" once verified. Type 1 is another user's page:
// that user's avatar, "<nickname>已经通过真人认证" and an invitation to apply too.
// Conditions, bar and state always concern the viewer, never the other user.
//
// The bar's state, chosen again on every profile change:
// | status             | own page (2)     | another user's page (1) |
// | "init"             | Verify           | Verify                  |
// | incomplete profile | InproveInfo      | MyDataIncomplete        |
// | "reject" or ""     | Establish        | MyDataComplete          |
// | anything else      | unchanged        | unchanged               |
// "pass" hides the bar and lets the table reach the bottom edge.
//
// Main thread only; the profile listener holds the page weakly.
class ZUNPersonAuthenticationViewController : public ZUNUIViewController,
                                              public UITableViewDataSource,
                                              public UITableViewDelegate {
public:
    static constexpr const char* kScreenName = "ZUNPersonAuthenticationViewController";
    static constexpr const char* kTitle = "真人认证";
    static constexpr const char* kNotLoggedInMessage = "用户未登录";
    static constexpr long kTypeOther = 1;
    static constexpr long kTypeOwn = 2;

    // Own page when the record's user id is the current profile's (or no
    // record is given: the page then speaks for the viewer); otherwise
    // another user's page for that record.
    static std::shared_ptr<ZUNPersonAuthenticationViewController> initWithUserInfo(
        const std::shared_ptr<ZUNUserInfoModel>& userInfo);
    static std::shared_ptr<ZUNPersonAuthenticationViewController> initWithType(long type);
    // By name, with {"userInfo": a user-info JSON object or null}.
    static void registerScreen();

    explicit ZUNPersonAuthenticationViewController(PassKey<ZUNPersonAuthenticationViewController>);
    ~ZUNPersonAuthenticationViewController() override;

    long type() const { return type_; }
    const std::shared_ptr<ZUNUserInfoModel>& otherUserInfo() const { return otherUserInfo_; }
    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ZUNPersonAuthenticationHeadView>& headView() const { return headView_; }
    const std::shared_ptr<ZUNAuthenticationConditionCell>& cell() const { return cell_; }
    ZUNPersonAuthenticationStyleSheet* css() const { return css_; }

    void update();
    void updateState();
    void updateViews();
    std::shared_ptr<NSAttributedString> appleTitle() const;

    void viewDidLoad() override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, NSInteger section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void setupBody();
    void setupHead();
    void setupBottom();
    void pinTable(bool withBar);

    long type_ = kTypeOwn;
    std::shared_ptr<ZUNUserInfoModel> otherUserInfo_;
    ZUNPersonAuthenticationStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNBottomView> bottomView_;
    std::shared_ptr<ZUNPersonAuthenticationHeadView> headView_;
    std::shared_ptr<ZUNAuthenticationConditionCell> cell_;
    bool tableHasBarInset_ = true;
};
