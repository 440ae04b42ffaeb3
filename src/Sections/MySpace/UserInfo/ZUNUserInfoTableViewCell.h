#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/Cells/ZUNDefaultStyleTableViewCell.h"

class UIImageView;
class ZUNAvatarImageView;

// A row of the profile pages: title left, value right, the arrow, and up to
// three small pictures (liked games' icons) in front of the arrow. Four or
// more pictures show the first three and "等N个". Rows are built afresh for
// every display, so a cell gets one list.
class ZUNUserInfoTableViewCell : public ZUNDefaultStyleTableViewCell {
public:
    static constexpr std::size_t kMaxShownIcons = 3;

    explicit ZUNUserInfoTableViewCell(UITableViewCellStyle style = UITableViewCellStyleValue1,
                                      std::optional<std::string> reuseIdentifier = std::nullopt);

    // True: the value in the dark text colour; false: the prompt colour.
    void setDetailTextColorWithDefault(bool isDefault);

    const std::vector<std::string>& showedIcons() const { return showedIcons_; }
    void setShowedIcons(std::vector<std::string> icons);
    // The three picture views once a non-empty list arrived; empty before.
    const std::vector<std::shared_ptr<UIImageView>>& iconImageViews() const { return iconImageViews_; }

protected:
    virtual void setIcons(const std::vector<std::string>& icons);

private:
    std::vector<std::string> showedIcons_;
    std::vector<std::shared_ptr<UIImageView>> iconImageViews_;
};

// The avatar row: the round avatar on the right; the owner loads it.
class ZUNMySpaceUserInfoAvatarTableViewCell : public ZUNUserInfoTableViewCell {
public:
    explicit ZUNMySpaceUserInfoAvatarTableViewCell(UITableViewCellStyle style = UITableViewCellStyleValue1,
                                                   std::optional<std::string> reuseIdentifier = std::nullopt);
    const std::shared_ptr<ZUNAvatarImageView>& avatarImageView() const { return avatarImageView_; }

private:
    std::shared_ptr<ZUNAvatarImageView> avatarImageView_;
};
