#pragma once
#include <memory>
#include <optional>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationBodyView.h"

class UILabel;

// The body of a "no-common" card: "%@在玩" with the suggested user's pronoun
// between two rules, over a grid of the games that user plays (at most 8, 3
// on small screens). With few games the items share the card's inner width;
// with many they take the sheet's item size. Main thread only.
class ZUNFriendNoSameView : public ZUNFriendCorrelationBodyView,
                            public UICollectionViewDataSource,
                            public UICollectionViewDelegateFlowLayout {
public:
    ZUNFriendNoSameView(PassKey<ZUNFriendNoSameView>, const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendNoSameView> initWithInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;
    void updateGenderTips();

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;

    NSInteger maxGameIconCount() const { return maxGameIconCount_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UICollectionView>& collectionVeiw() const { return collectionVeiw_; }

private:
    void setupCollectionView();
    Json games() const;

    NSInteger maxGameIconCount_ = 8;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> seperatorLeftLineView_;
    std::shared_ptr<UIView> seperatorRightView_;
    std::shared_ptr<UICollectionView> collectionVeiw_;
};
