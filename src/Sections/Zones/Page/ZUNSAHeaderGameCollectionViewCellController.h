#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Cells/ZUNBaseCollectionViewCell.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Sections/Zones/SingleGame/ZUNSAArcMenuView.h"

class UIButton;
class UICollectionView;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;
class UIPageControl;
class ZUNDropdownButton;
class ZUNIconImageView;
class ZUNSAGameModel;
class ZUNSAHeaderEntranceItemModel;
class ZUNSARoleModel;

// One role of the role list under a zone game's panel: icon, name and level.
class ZUNSARoleCollectionViewCell : public ZUNBaseCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSARoleCollectionViewCellIdentifier";

    explicit ZUNSARoleCollectionViewCell(CGRect frame);

    // A role (ZUNSARoleModel) shows its name, level text and icon; anything
    // else changes nothing.
    void updateCellInfoForData(const std::shared_ptr<NSObject>& data) override;

    const std::shared_ptr<ZUNIconImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ZUNSARoleModel>& role() const { return role_; }

private:
    std::shared_ptr<ZUNIconImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> levelLabel_;
    std::shared_ptr<ZUNSARoleModel> role_;
};

// One zone game's panel in the single-game zone header's carousel: the game's
// name, a big icon of the chosen role (else the game's default picture), a
// tip with a login button when no role can be shown, the chosen role's name
// and level with a button that opens the list of the player's other roles of
// the game, and the game's entrances on an arc under the icon.
//
// The chosen role is always the current-player manager's roleForGameCode;
// the entrances are those of the chosen role, else of the game's common
// content. States, recomputed whenever game is set:
//   nobody logged in              tip "登录享受更多服务" and the login button
//   no roles, supportRole         tip "去游戏享受欢乐时光"
//   no roles, no supportRole      tip "游戏数据正在穿越\n敬请期待定制专区"
//   roles                         role name and level; the change-role button
//                                 only with two or more roles
//
// Pressing the icon grows it; releasing settles it (the application ignores
// touches meanwhile) and then opens the chosen role's entry (a login first
// when nobody is logged in; a shake of the tip when there is no role).
// Choosing a role in the list swaps it with the chosen one, stores it for
// the game, closes the list and posts "ZUNSAShouldReloadArticleNotification".
// The entrance "encounter" asks for a login before it opens.
//
// showRoles is true while the role list is open; showRolesChanged hears every
// change (the header turns carousel scrolling off and resizes the page).
// Geometry in n of the 720-point design (screen width × n / 720). Main
// thread only.
class ZUNSAHeaderGameCollectionViewCellController : public ZUNContainerViewController,
                                                    public ZUNSAArcMenuViewDelegate,
                                                    public UICollectionViewDataSource,
                                                    public UICollectionViewDelegateFlowLayout,
                                                    public UIViewControllerPreviewingDelegate {
public:
    static constexpr const char* kLoginTip = "登录享受更多服务";
    static constexpr const char* kGoPlayTip = "去游戏享受欢乐时光";
    static constexpr const char* kNoDataTip = "游戏数据正在穿越\n敬请期待定制专区";
    static constexpr const char* kScaleAnimationKey = "scaleAnimationKey";
    static constexpr const char* kEncounterIdentifier = "encounter";

    explicit ZUNSAHeaderGameCollectionViewCellController(PassKey<ZUNSAHeaderGameCollectionViewCellController>);
    ~ZUNSAHeaderGameCollectionViewCellController() override;
    // A panel with its view loaded: every subview exists before game is set.
    static std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController> init();

    const std::shared_ptr<ZUNSAGameModel>& game() const { return game_; }
    void setGame(const std::shared_ptr<ZUNSAGameModel>& game);
    bool showRoles() const { return showRoles_; }
    std::function<void(bool showRoles)> showRolesChanged;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void prepareForReuse();

    void updateIconImage();
    void updateTipLabelAndLoginButton();
    void updateRoleInfoViews();
    void updateChangeRolesViews();
    void tapLoginButton();
    void selectRole();
    void switchShowRoles();
    void playShowRolesAnimation();
    void playHideRolesAnimation();
    void pressOnIconImageView(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void pressOnRoleInfoLabel(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void playIconImageViewScaleToLargeAnimationWithCompletion(std::function<void()> completion);
    void playIconImageViewScaleNormalizeAnimationWithCompletion(std::function<void()> completion);

    // Entrances.
    void selectEntranceAtIndex(long index);
    bool entranceItemNeedLogin(long index) const;
    void logEntranceEventForIndex(long index);
    std::shared_ptr<UIViewController> viewControllerForEntranceAtIndex(long index);
    std::vector<std::shared_ptr<ZUNSAHeaderEntranceItemModel>> entranceItems() const;

    // The roles of the game other than the chosen one, made on first use.
    const std::vector<std::shared_ptr<ZUNSARoleModel>>& filterRoles();
    // A snapshot of the view, framed over it in this panel's view.
    std::shared_ptr<UIImageView> copyFromView(const std::shared_ptr<UIView>& view);

    // Views.
    const std::shared_ptr<UILabel>& gameTitleLabel() const { return gameTitleLabel_; }
    const std::shared_ptr<ZUNIconImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& iconImageViewLongPressGestureRecognizer() const {
        return iconPress_;
    }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const std::shared_ptr<UILabel>& roleNameLabel() const { return roleNameLabel_; }
    const std::shared_ptr<UILabel>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ZUNDropdownButton>& changeRoleButton() const { return changeRoleButton_; }
    const std::shared_ptr<ZUNSAArcMenuView>& entrancesContainerView() const { return entrancesContainerView_; }
    const std::shared_ptr<UICollectionView>& rolesCollectionView() const { return rolesCollectionView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }

    // The arc.
    long numberOfMenuButtonsInArcMenuView(ZUNSAArcMenuView& arcMenuView) override;
    std::shared_ptr<UIView> arcMenuViewMenuButtonAtIndex(ZUNSAArcMenuView& arcMenuView, long index) override;
    double menuButtonDiameterInArcMenuView(ZUNSAArcMenuView& arcMenuView) override;
    double menuButtonSectorAngleInArcMenuView(ZUNSAArcMenuView& arcMenuView) override;
    std::shared_ptr<UILabel> arcMenuViewMenuTitleLabelAtIndex(ZUNSAArcMenuView& arcMenuView, long index) override;
    CGPoint orbitCenterPointInArcMenuView(ZUNSAArcMenuView& arcMenuView) override;
    double menuButtonOrbitRadiusInArcMenuView(ZUNSAArcMenuView& arcMenuView) override;

    // The role list.
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Previews of the entrances.
    std::shared_ptr<UIViewController> previewingContextViewControllerForLocation(
        const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) override;
    void previewingContextCommitViewController(const std::shared_ptr<UIViewControllerPreviewing>& context,
                                               const std::shared_ptr<UIViewController>& controller) override;

private:
    void setShowRoles(bool show);
    void registerPeek();
    void playChangeRoleAnimationWithRelpaceCell(const std::shared_ptr<UICollectionViewCell>& cell,
                                                std::function<void()> completion);
    void finishRoleChange(const std::shared_ptr<ZUNSARoleModel>& selected);

    std::shared_ptr<ZUNSAGameModel> game_;
    bool showRoles_ = false;
    std::shared_ptr<UILabel> gameTitleLabel_;
    std::shared_ptr<ZUNIconImageView> iconImageView_;
    std::shared_ptr<UILongPressGestureRecognizer> iconPress_;
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<UILabel> roleNameLabel_;
    std::shared_ptr<UILabel> levelLabel_;
    std::shared_ptr<ZUNDropdownButton> changeRoleButton_;
    std::shared_ptr<ZUNSAArcMenuView> entrancesContainerView_;
    std::shared_ptr<UICollectionView> rolesCollectionView_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::optional<std::vector<std::shared_ptr<ZUNSARoleModel>>> filterRoles_;
    std::shared_ptr<UIViewControllerPreviewing> previewingContext_;
};
