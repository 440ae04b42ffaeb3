#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UILabel;
class UITableView;

// The one-line cell of the SDK's drop-down lists (saved accounts, completed
// mail addresses): its text in usernameLabel and, when showSeparatorLine is
// set, a hairline of white 0.914 along the bottom edge. Built in code; every
// list dequeues it under "UsersTableViewCell". Main thread only.
class CorvaneCoinrailSuggestionTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "UsersTableViewCell";

    CorvaneCoinrailSuggestionTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // A cell of the list: dequeued under the shared identifier, which is
    // registered on the first use in that list.
    static std::shared_ptr<CorvaneCoinrailSuggestionTableViewCell> dequeueFromTableView(UITableView& table);

    const std::shared_ptr<UILabel>& usernameLabel() const { return usernameLabel_; }
    bool showSeparatorLine() const { return showSeparatorLine_; }
    void setShowSeparatorLine(bool show);
    const std::shared_ptr<UIView>& separatorLine() const { return separatorLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> usernameLabel_;
    std::shared_ptr<UIView> separatorLine_;
    bool showSeparatorLine_ = false;
};
