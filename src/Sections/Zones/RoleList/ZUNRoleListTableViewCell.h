#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"

class UIImageView;
class UILabel;

// One row of the role list: the round role picture at the leading margin,
// name over level over server beside it, and the arrow at the trailing
// margin while the row opens a page (hasDetail). Main thread only.
class ZUNRoleListTableViewCell : public ZUNUITableViewCell {
public:
    ZUNRoleListTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& roleNameLabel() const { return roleNameLabel_; }
    const std::shared_ptr<UILabel>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<UILabel>& serverLabel() const { return serverLabel_; }
    const std::shared_ptr<UIImageView>& rightIconImageView() const { return rightIconImageView_; }

    bool hasDetail() const { return hasDetail_; }
    // Shows the arrow when true, hides it otherwise.
    void setHasDetail(bool hasDetail);

private:
    void setupSubviews();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> roleNameLabel_;
    std::shared_ptr<UILabel> levelLabel_;
    std::shared_ptr<UILabel> serverLabel_;
    std::shared_ptr<UIImageView> rightIconImageView_;
    bool hasDetail_ = false;
};
