#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class NSLayoutConstraint;
class UIButton;
class UIImageView;
class UILabel;
class ZUNBaseGameModel;

// A row of the game lists (the catalogue and my games): the game's icon, its
// name, its one-line introduction and a button that reads " 打开 " when the
// game is installed and " 下载 " otherwise. Lists register it under
// kReuseIdentifier, make rows 75 points high and decide themselves whether
// the button shows (its width constraint is 55 or 0); a tap on the button
// runs touchDownloadOrOpenButtonBlock. Main thread only.
class ZUNGameListCell : public ZUNUITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNGameListCell";
    static constexpr CGFloat kRowHeight = 75;
    static constexpr CGFloat kButtonWidth = 55;
    static constexpr const char* kOpenTitle = " 打开 ";
    static constexpr const char* kDownloadTitle = " 下载 ";

    ZUNGameListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ZUNBaseGameModel>& gameModel() const { return gameModel_; }
    // Stores the game and fills the cell.
    void setGameModel(std::shared_ptr<ZUNBaseGameModel> game);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<UIButton>& downloadOrOpenButton() const { return downloadOrOpenButton_; }
    const std::shared_ptr<NSLayoutConstraint>& downloadButtonWidthConstraint() const {
        return downloadButtonWidthConstraint_;
    }
    std::function<void()> touchDownloadOrOpenButtonBlock;

    void touchDownloadButton();

private:
    void createComponents();
    void setupUI();

    std::shared_ptr<ZUNBaseGameModel> gameModel_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> descriptionLabel_;
    std::shared_ptr<UIButton> downloadOrOpenButton_;
    std::shared_ptr<NSLayoutConstraint> downloadButtonWidthConstraint_;
};
