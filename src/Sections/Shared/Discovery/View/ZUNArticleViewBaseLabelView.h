#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UILabel;

// The small bordered tag that article views put into their detail row
// ("投票", "话题"): a label inset in a rounded frame, its size following its
// text. uiType 0: on a light background, else on a dark one; visited: the
// visited text colour. Setting either always redraws (no change test).
// Main thread only.
class ZUNArticleViewBaseLabelView : public UIView {
public:
    explicit ZUNArticleViewBaseLabelView(CGRect frame = CGRectZero);

    const std::shared_ptr<UILabel>& label() const { return label_; }
    // The label's own text; nothing is kept besides it.
    std::optional<std::string> text() const;
    void setText(std::optional<std::string> text);

    long uiType() const { return uiType_; }
    void setUiType(long uiType);
    bool visited() const { return visited_; }
    void setVisited(bool visited);

private:
    void createComponents();
    void setupUI();

    std::shared_ptr<UILabel> label_;
    long uiType_ = 0;
    bool visited_ = false;
};
