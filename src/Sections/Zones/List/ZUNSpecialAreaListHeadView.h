#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;
class ZUNBaseGameModel;

// One recently played game of the zone list's head: its icon as a button
// over its name. Main thread only.
class ZUNGameItemView : public UIView {
public:
    explicit ZUNGameItemView(PassKey<ZUNGameItemView>) {}
    // Made with its icon button and name label laid out.
    static std::shared_ptr<ZUNGameItemView> create();
    const std::shared_ptr<UIButton>& iconImageButton() const { return iconImageButton_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }

private:
    void setupViews();

    std::shared_ptr<UIButton> iconImageButton_;
    std::shared_ptr<UILabel> nameLabel_;
};

// The head of the zone list: "最近在玩" over up to three recently played
// games in the order given (one centred; two 20 points either side of the
// centre; three with the middle one centred and gaps of 70 design points).
// A tap on a game runs selectedItemBlock with its code. It shows what the
// page gives it and keeps nothing else. Main thread only.
class ZUNSpecialAreaListHeadView : public UIView {
public:
    static constexpr std::size_t kItemCount = 3;

    ZUNSpecialAreaListHeadView(PassKey<ZUNSpecialAreaListHeadView>, CGRect frame);
    static std::shared_ptr<ZUNSpecialAreaListHeadView> initWithFrame(CGRect frame);

    static bool requiresConstraintBasedLayout() { return true; }

    const std::vector<std::shared_ptr<ZUNBaseGameModel>>& data() const { return data_; }
    // Fills the items at positions 0 to 2 (later games are not looked at),
    // shows those with a game and hides the others, then asks for a
    // constraint update.
    void setData(std::vector<std::shared_ptr<ZUNBaseGameModel>> data);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::array<std::shared_ptr<ZUNGameItemView>, kItemCount>& gameViews() const { return gameViews_; }
    std::function<void(const std::string&)> selectedItemBlock;

    // Arranges the shown items horizontally by their number.
    void updateConstraints() override;

private:
    void setupViews();

    std::vector<std::shared_ptr<ZUNBaseGameModel>> data_;
    std::shared_ptr<UILabel> titleLabel_;
    std::array<std::shared_ptr<ZUNGameItemView>, kItemCount> gameViews_;
};
