#pragma once
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/Homepages/Roles/ZUNGameRoleView.h"

class UIButton;
class UICollectionView;

// One row of the all-roles pop-up: a role view with the role's single card,
// enlarged at the top, and its texts. Every configured row starts from a new
// role view. Tapping the card changes nothing.
class ZUNOtherHomepageMoreRoleCell : public UICollectionViewCell {
public:
    explicit ZUNOtherHomepageMoreRoleCell(CGRect frame);

    const std::shared_ptr<ZUNGameRoleView>& gameRoleView() const { return gameRoleView_; }
    void prepareForReuse() override;
    // Name, level, server and badge of the role, its picture on card 0, one card.
    void updateRoleInfo(const ZUNGameRoleViewRole& role);
    void setGradientColors(const std::vector<std::string>& colors);

private:
    void setup();
    std::shared_ptr<ZUNGameRoleView> gameRoleView_;
};

// Every role a user has in one game, one role per row, over the whole key
// window. show() puts the view on the key window with a zoom-in (from twice
// its size, fading in, 0.3 s); the close button zooms it out and takes it
// away. The opener keeps no reference: the pop-up keeps itself alive from
// show() until its view is gone. As a preview it hides its close button.
class ZUNOthersHomepageMoreRoleViewController : public ZUNUIViewController,
                                                public UICollectionViewDataSource,
                                                public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCellIdentifier = "ZUNOtherHomepageMoreRoleCell";
    static constexpr const char* kDefaultBackgroundColor = "#41C8D3";

    static std::shared_ptr<ZUNOthersHomepageMoreRoleViewController> initWithRoles(
        std::vector<ZUNGameRoleViewRole> roles, std::vector<std::string> colors);
    ZUNOthersHomepageMoreRoleViewController(PassKey<ZUNOthersHomepageMoreRoleViewController>,
                                            std::vector<ZUNGameRoleViewRole> roles, std::vector<std::string> colors);
    ~ZUNOthersHomepageMoreRoleViewController() override;

    const std::vector<ZUNGameRoleViewRole>& roles() const { return roles_; }
    const std::vector<std::string>& colors() const { return colors_; }
    bool hiddenClose() const { return hiddenClose_; }
    void setHiddenClose(bool hidden);
    double scale() const { return scale_; }
    double animation() const { return animation_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    // Whether the pop-up is on the window (from show until its view is gone).
    bool isShowing() const { return keepAlive_ != nullptr; }

    void show();
    void close();

    void viewDidLoad() override;

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return 1; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override;

private:
    void setupCollectionView();
    void setupCloseButton();

    std::vector<ZUNGameRoleViewRole> roles_;
    std::vector<std::string> colors_;
    bool hiddenClose_ = false;
    double scale_ = 0;
    double animation_ = 0;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUNOthersHomepageMoreRoleViewController> keepAlive_;
};
