#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSRange.h"

class UILabel;
class ZUNFriendModel;
class ZUNUserAvatarView;

// A friend row of the friend list and of its search results: the avatar at
// the left margin and the nickname beside it, shrinking to half its size to
// fit. Metrics from the friend style sheet. Main thread only.
class ZUNFriendTableViewCell : public ZUNUITableViewCell {
public:
    ZUNFriendTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNFriendTableViewCell() override;

    const std::shared_ptr<ZUNUserAvatarView>& userAvatarView() const { return userAvatarView_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }

    // The nickname's look: colorOfDarkerText in fontOfH3.
    static NSAttributeDictionary defaultNicknameTextAttributes();

    // Shows the friend's avatar and nickname.
    void setData(const std::shared_ptr<ZUNFriendModel>& friendModel);
    // The same, with the ranges (UTF-16, in the nickname) painted in the blue
    // tint; ranges that leave the nickname are skipped.
    void setData(const std::shared_ptr<ZUNFriendModel>& friendModel, const std::vector<NSRange>& highlightedRanges);

private:
    void createComponents();

    std::shared_ptr<ZUNUserAvatarView> userAvatarView_;
    std::shared_ptr<UILabel> nicknameLabel_;
};
