#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIImageView;
class UILabel;
class ZUNBaseGameModel;

// A row of the game picker: the check mark ("radiobox_checked" when picked,
// "radiobox_normal" otherwise), the game's icon and its name. Main thread
// only.
class ZUNGameListSelectionTableViewCell : public ZUNUITableViewCell {
public:
    ZUNGameListSelectionTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& checkImageView() const { return checkImageView_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    bool checked() const { return checked_; }

    void setData(const std::shared_ptr<ZUNBaseGameModel>& game, bool checked);
    void setChecked(bool checked);
    // The check mark cross-dissolves to the new state in 0.25 s.
    void animateCheckState(bool checked);

private:
    void createComponents();

    std::shared_ptr<UIImageView> checkImageView_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    bool checked_ = false;
};
