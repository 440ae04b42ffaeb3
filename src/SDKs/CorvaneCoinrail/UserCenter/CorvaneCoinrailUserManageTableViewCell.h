#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class UITableView;

// A row of the user centre and of the account management screen: the icon,
// the title, the disclosure mark, a text at the right (a maintenance reason,
// or a row's state; hidden at first) and the red dot of news. Built in code;
// both screens dequeue it under "UserManagementCell". Main thread only.
class CorvaneCoinrailUserManageTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UserManagementCell";

    CorvaneCoinrailUserManageTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    // A row of the table: dequeued under the identifier, registered on first use.
    static std::shared_ptr<CorvaneCoinrailUserManageTableViewCell> dequeueFromTableView(UITableView& table);

    const std::shared_ptr<UIImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& indicatorButton() const { return indicatorButton_; }
    const std::shared_ptr<UILabel>& maintainLabel() const { return maintainLabel_; }
    // Made the first time the red dot is needed.
    const std::shared_ptr<UIImageView>& newsImageView() const { return newsImageView_; }
    const std::shared_ptr<UIView>& separatorLine() const { return separatorLine_; }

    bool hasNews() const { return hasNews_; }
    // Shows or hides the red dot at once when it exists already.
    void setHasNews(bool hasNews);

    // One hairline along the bottom, the disclosure mark at (width − 15,
    // height / 2), the red dot 15 points left of it while there is news, the
    // right text centred at (width − 50, height / 2).
    void layoutSubviews() override;
    void placeNews();
    void prepareForReuse() override;

private:
    std::shared_ptr<UIImageView> logoImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> indicatorButton_;
    std::shared_ptr<UILabel> maintainLabel_;
    std::shared_ptr<UIImageView> newsImageView_;
    std::shared_ptr<UIView> separatorLine_;
    bool hasNews_ = false;
};
