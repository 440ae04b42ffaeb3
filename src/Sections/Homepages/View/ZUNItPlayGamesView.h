#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class UIImageView;
class UILabel;
class ZUNOtherHomepageGameInfo;
class ZUNOtherHomepageShowVennAndGamesLogic;

// One game of the strip: its icon (120 × 120 design units, rounded) and its
// name under it.
class ZUNItPlayGamesViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNItPlayGamesViewCell";

    explicit ZUNItPlayGamesViewCell(CGRect frame);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void prepareForReuse() override;

private:
    void setup();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
};

// The band of a homepage header that lists the games the owner plays: an
// optional heading ("%@在玩" with the owner's pronoun) between two thin lines,
// over one horizontal row of game icons. What it shows comes from the display
// rules it is made with; the heading is fixed at creation, the row's sizes are
// asked of the rules on every layout. Tapping a game does nothing.
// Main thread only.
class ZUNItPlayGamesView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<ZUNItPlayGamesView> initWithFrame(
        CGRect frame, std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> logic);
    ZUNItPlayGamesView(PassKey<ZUNItPlayGamesView>, CGRect frame);

    const std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic>& showLogic() const { return showLogic_; }
    const std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>>& games() const { return games_; }
    // Stores the games and reloads the row.
    void setGames(std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> games);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& leftSeperatorLineView() const { return leftSeperatorLineView_; }
    const std::shared_ptr<UIView>& rightSeperatorLineView() const { return rightSeperatorLineView_; }
    const std::shared_ptr<UICollectionView>& gamesCollectionView() const { return gamesCollectionView_; }

    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, NSInteger) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                               NSInteger) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                    NSInteger) override;

private:
    void setup();

    std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> showLogic_;
    std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> games_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> leftSeperatorLineView_;
    std::shared_ptr<UIView> rightSeperatorLineView_;
    std::shared_ptr<UICollectionView> gamesCollectionView_;
};
