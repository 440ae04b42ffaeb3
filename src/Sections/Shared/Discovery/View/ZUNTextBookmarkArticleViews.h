#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNTextArticleView.h"

class UILabel;

// The two text views of bookmark lists: the text view with one more label at
// the end of the detail row naming where the bookmarked item comes from. They
// show no read state (suppressVisitedState is set when built; an owner may set
// it again). Height: the text view's.

// "forum-thread-text": the row ends with the name of the post's forum.
class ZUNGameForumPostBookmarkArticleView : public ZUNTextArticleView {
public:
    ZUNGameForumPostBookmarkArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;

protected:
    void createComponents() override;

private:
    std::shared_ptr<UILabel> descLabel_;
};

// "lineup_g10", "lineup_g3", "lineup_l10": the row ends with the name of the
// game tool the line-up was made with, by the style.
class ZUNPRXELineupBookmarkArticleView : public ZUNTextArticleView {
public:
    ZUNPRXELineupBookmarkArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    // The tool's name of a line-up style; none for other styles.
    static std::optional<std::string> toolNameForStyle(const std::optional<std::string>& style);

protected:
    void createComponents() override;

private:
    std::shared_ptr<UILabel> descLabel_;
};
