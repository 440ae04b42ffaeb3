#pragma once

#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class HTTPRequestOperation;
class UIButton;
class UIImageView;
class UILabel;
class ZUNBaseRoleModel;
class ZUNRoleHeroItem;

// The header of the role page: the role's icon, name, level badge and server
// on a dark band. Main thread only.
class ZUNCharacterDetailHeaderView : public UICollectionReusableView {
public:
    explicit ZUNCharacterDetailHeaderView(CGRect frame);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIButton>& levelButton() const { return levelButton_; }
    const std::shared_ptr<UILabel>& serverLabel() const { return serverLabel_; }

    // Icon (behind the light default placeholder), name, server and the
    // badge's levelString.
    void setViewWithCharacterModel(const std::shared_ptr<ZUNBaseRoleModel>& character);

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIButton> levelButton_;
    std::shared_ptr<UILabel> serverLabel_;
};

// One of the player's KDLW game roles ("role_g3"): the role header over a grid
// of the heroes it owns, each with its level. Loads GET
// "/games/<game code>/roles/<role id>"; an answer whose envelope is not "ok"
// fails like a transport failure (the failed placeholder, whose tap asks
// again). Leaving the page cancels a request under way. Main thread only.
class ZUNRoleDetailViewController : public ZUNUIViewController,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegate,
                                    public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "ZUNActiveHeroCollectionViewCell";
    static constexpr const char* kHeaderIdentifier = "ZUNCharacterDetailHeaderView";

    explicit ZUNRoleDetailViewController(PassKey<ZUNRoleDetailViewController>);
    ~ZUNRoleDetailViewController() override;
    // The entry's "game_code" and "role_id" (texts; anything else is empty).
    static std::shared_ptr<ZUNRoleDetailViewController> initWithEntryParams(const Json& params);
    // Registers the screen under its class name.
    static void registerScreen();

    std::string gameCode;
    std::string roleID;

    std::shared_ptr<UICollectionView> detailCollectionView() const { return detailCollectionView_.lock(); }
    const std::shared_ptr<UICollectionViewFlowLayout>& layout() const { return layout_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<HTTPRequestOperation>& operation() const { return operation_; }
    const std::shared_ptr<ZUNBaseRoleModel>& character() const { return character_; }
    const std::vector<std::shared_ptr<ZUNRoleHeroItem>>& heroArray() const { return heroArray_; }

    void setupView();
    void queryData();
    void parseResponseObject(const Json& responseObject);
    void backToPreviousPage();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;

private:
    std::weak_ptr<UICollectionView> detailCollectionView_;
    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<HTTPRequestOperation> operation_;
    std::shared_ptr<ZUNBaseRoleModel> character_;
    std::vector<std::shared_ptr<ZUNRoleHeroItem>> heroArray_;
};
