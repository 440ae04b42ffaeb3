#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"

class ZUNEasyHitButton;

// The comment cell of a reward post's author: the standard comment cell with
// an "采纳" (accept) button at its lower right, which runs
// acceptButtonTouchedBlock. Make it with initWithStyle. Main thread only.
class ZUNGameForumPostCommentTableViewCell : public ZUNCommentTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUNGameForumPostCommentTableViewCell";
    static constexpr const char* kAcceptTitle = "采纳";

    static std::shared_ptr<ZUNGameForumPostCommentTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ZUNGameForumPostCommentTableViewCell(PassKey<ZUNGameForumPostCommentTableViewCell>, UITableViewCellStyle style,
                                         std::optional<std::string> reuseIdentifier);

    std::function<void()> acceptButtonTouchedBlock;
    const std::shared_ptr<ZUNEasyHitButton>& acceptButton() const { return acceptButton_; }

private:
    void createAcceptButton();

    std::shared_ptr<ZUNEasyHitButton> acceptButton_;
};
