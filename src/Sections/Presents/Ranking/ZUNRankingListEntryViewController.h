#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UICollectionViewController.h"

class UICollectionViewFlowLayout;
class UIImage;

inline constexpr const char* ZUNRankingListEntryCollectionViewCellIdentifier =
    "ZUNRankingListEntryCollectionViewCellIdentifier";

// The entrance to a game's rankings: one picture tile per ranking category
// of the entry's params ({"game_code", "categories": [{"display", "image",
// "value"}], "ios_width"}); a tap pushes that category's ranking. "ios_width"
// is the width a tile should have and decides the number of columns; when
// it is missing, not positive or so small that the tiles would have no
// width, the grid has one column. Tiles show their text until their
// picture has loaded; the first picture whose shape differs from the
// tiles' by more than 5 % sets the height of every tile. Main thread.
class ZUNRankingListEntryViewController : public UICollectionViewController {
public:
    explicit ZUNRankingListEntryViewController(Json params);

    static std::shared_ptr<ZUNRankingListEntryViewController> initWithEntryParams(const Json& params);
    static void registerScreen();

    const Json& params() const { return params_; }
    std::optional<std::string> gameCode() const;
    // The params' "categories" (objects only); empty when missing.
    Json categories() const;
    const std::shared_ptr<UICollectionViewFlowLayout>& flowLayout() const { return flowLayout_; }

    void setupLayout();
    void updateCellSizeWithImage(const std::shared_ptr<UIImage>& image);

    void viewDidLoad() override;
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

private:
    Json params_;
    std::shared_ptr<UICollectionViewFlowLayout> flowLayout_;
};
