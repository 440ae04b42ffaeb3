#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIActivityIndicatorView;
class UIButton;
class UIImageView;
class UILabel;

// A saved account in the account list, 90 points high: the round avatar, the
// nickname, the account text (a phone account shows its number alone) and
// the kind of account, the delete button of the management mode, and on the
// right either the mark of the logged-in account or the spinner of a login
// in progress. Built in code. Main thread only.
class CorvaneCoinrailAccountListCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AccountListCell";
    static constexpr CGFloat kHeight = 90;

    CorvaneCoinrailAccountListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Fills the row from an account list entry; nothing for a null entry.
    void renderCellWithInfo(const Json& info);
    // "手机帐号", "澜庭邮箱", "新浪微博", else empty.
    static std::string displayNameForType(const std::string& type);

    const std::shared_ptr<UIImageView>& userImageView() const { return userImageView_; }
    const std::shared_ptr<UILabel>& usernameLabel() const { return usernameLabel_; }
    const std::shared_ptr<UILabel>& accountLabel() const { return accountLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    // The mark of the logged-in account.
    const std::shared_ptr<UIImageView>& indicator() const { return indicator_; }
    const std::shared_ptr<UIView>& lineView() const { return lineView_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityView() const { return activityView_; }
    bool hasNickname() const { return hasNickname_; }

    void layoutSubviews() override;

private:
    void placeLabels();

    std::shared_ptr<UIImageView> userImageView_;
    std::shared_ptr<UILabel> usernameLabel_;
    std::shared_ptr<UILabel> accountLabel_;
    std::shared_ptr<UILabel> typeLabel_;
    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<UIImageView> indicator_;
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<UIActivityIndicatorView> activityView_;
    bool hasNickname_ = false;
};
