#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Sections/Zones/AddZones/ZUNEmptyGameViewControllerStyleSheet.h"

class UIImageView;
class UILabel;
class ZUNBaseGameModel;

// One recommended game of the add-zones page, in the look it was made with:
// the game's icon (130 r square at 32 r from the left, 25 r from top and
// bottom, corner 30 r), its name (H2, 24 r after the icon, its centre 18 r
// above the icon's), its brief (H4, 8 r under the name, up to 24 r before
// the check mark) and the round check mark (36 n, 32 r from the right,
// centred on the icon's line): "radiobox_checked" when selected, otherwise
// an empty ring. r: round(W × n / 720); n: W × n / 720 unrounded. Main
// thread only.
class ZUNSAEmptyGameTableViewCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSAEmptyGameTableViewCellReusableIdentifier";

    ZUNSAEmptyGameTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                ZUNEmptyGameViewControllerStyleSheet customCss);

    void applyGameInfo(const std::shared_ptr<ZUNBaseGameModel>& game, bool selected);

    const ZUNEmptyGameViewControllerStyleSheet& customCss() const { return customCss_; }
    const std::shared_ptr<UIImageView>& gameIconView() const { return gameIconView_; }
    const std::shared_ptr<UILabel>& gameNameLabel() const { return gameNameLabel_; }
    const std::shared_ptr<UILabel>& gameDescriptionLabel() const { return gameDescriptionLabel_; }
    const std::shared_ptr<UIImageView>& selectedStatusImageView() const { return selectedStatusImageView_; }

private:
    void setupForGameInfoWithCustomCss(const ZUNEmptyGameViewControllerStyleSheet& css);

    ZUNEmptyGameViewControllerStyleSheet customCss_;
    std::shared_ptr<UIImageView> gameIconView_;
    std::shared_ptr<UILabel> gameNameLabel_;
    std::shared_ptr<UILabel> gameDescriptionLabel_;
    std::shared_ptr<UIImageView> selectedStatusImageView_;
};
