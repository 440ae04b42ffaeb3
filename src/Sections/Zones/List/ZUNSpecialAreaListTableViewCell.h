#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNBaseGameModel;

// One game of the zone list and of its search results: the icon at the left,
// the name above and the brief below the row's middle, and at the right the
// hollow button "打开专区", shown only for a game that has a zone (status 1).
// Main thread only.
class ZUNSpecialAreaListTableViewCell : public ZUNUITableViewCell {
public:
    ZUNSpecialAreaListTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<UIButton>& openSpecialAreaButton() const { return openSpecialAreaButton_; }

    // Shows the game: name, brief, the icon (light placeholder of size 1
    // while it loads), the open-zone button for a zone game. The button's tap
    // runs openAction (when set) with the game's code; it replaces the action
    // of every earlier fill, so a reused row opens only the game it shows.
    void fillWithGame(const ZUNBaseGameModel& game, std::function<void(const std::string&)> openAction);

private:
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> descriptionLabel_;
    std::shared_ptr<UIButton> openSpecialAreaButton_;
};
