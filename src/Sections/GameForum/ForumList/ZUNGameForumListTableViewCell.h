#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class RichTextLabel;
class RichTextLayout;
class UIImageView;
class UILabel;
class ZUNGameForumListModel;

// A row of the forum list: the game's icon, its name, "帖子：%ld" and
// "评论：%ld". Main thread only.
class ZUNGameForumListTableViewCell : public ZUNUITableViewCell {
public:
    ZUNGameForumListTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& threadsLabel() const { return threadsLabel_; }
    const std::shared_ptr<UILabel>& commentLabel() const { return commentLabel_; }

    // An empty URL loads nothing.
    void setIcon(const std::optional<std::string>& icon);
    void setName(const std::optional<std::string>& name);
    void setThreadsCount(std::uint64_t count);
    void setCommentCount(std::uint64_t count);

    void layoutSubviews() override;

protected:
    // The icon's top; the list row centres it.
    virtual CGFloat iconTop() const;

private:
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> threadsLabel_;
    std::shared_ptr<UILabel> commentLabel_;
};

// The first row: the icon at the top and below it up to three lines of the
// forum's newest posts, "[新帖] " and the title, emoji tags as emoji.
class ZUNGameForumExtendListTableViewCell : public ZUNGameForumListTableViewCell {
public:
    static constexpr const char* kNewPostFormat = "[新帖] %@";
    static constexpr std::size_t kLineCount = 3;

    ZUNGameForumExtendListTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::vector<std::shared_ptr<RichTextLabel>>& threadsViews() const { return threadsViews_; }
    const std::vector<std::string>& threads() const { return threads_; }
    // Clears the three lines, then fills them with the first three titles.
    void setThreads(const std::vector<std::string>& titles);

    // The height of the first row for the record at that width: the icon with
    // its margins, and a line per newest post (shown or not).
    static CGFloat estimatedHeightWithWidth(CGFloat width, const ZUNGameForumListModel& data);
    // One newest-post line laid out on a single row of that width.
    static std::shared_ptr<const RichTextLayout> lineLayoutForTitle(const std::string& title, CGFloat width);

    void layoutSubviews() override;

protected:
    CGFloat iconTop() const override;

private:
    std::vector<std::shared_ptr<RichTextLabel>> threadsViews_;
    std::vector<std::string> threads_;
};
