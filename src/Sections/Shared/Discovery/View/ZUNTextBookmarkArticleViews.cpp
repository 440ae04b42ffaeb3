#include "Sections/Shared/Discovery/View/ZUNTextBookmarkArticleViews.h"

#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"

ZUNGameForumPostBookmarkArticleView::ZUNGameForumPostBookmarkArticleView(PassKey key, CGRect frame)
    : ZUNTextArticleView(key, frame) {}

void ZUNGameForumPostBookmarkArticleView::createComponents() {
    ZUNTextArticleView::createComponents();
    setSuppressVisitedState(true);
    descLabel_ = appendDescLabelToDetailRow();
}

void ZUNGameForumPostBookmarkArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNTextArticleView::setData(data);
    if (!data) return;
    const auto text = std::dynamic_pointer_cast<ZUNTextNewsModel>(data);
    descLabel_->setText(text ? text->forumTitle : std::nullopt);
}

ZUNPRXELineupBookmarkArticleView::ZUNPRXELineupBookmarkArticleView(PassKey key, CGRect frame)
    : ZUNTextArticleView(key, frame) {}

void ZUNPRXELineupBookmarkArticleView::createComponents() {
    ZUNTextArticleView::createComponents();
    setSuppressVisitedState(true);
    descLabel_ = appendDescLabelToDetailRow();
}

std::optional<std::string> ZUNPRXELineupBookmarkArticleView::toolNameForStyle(const std::optional<std::string>& style) {
    if (!style) return std::nullopt;
    if (*style == "lineup_g10") return "沧岭 - 大神配将";
    if (*style == "lineup_g3") return "霜阵 - 布阵攻略";
    if (*style == "lineup_l10") return "月绫技能模拟器";
    return std::nullopt;
}

void ZUNPRXELineupBookmarkArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNTextArticleView::setData(data);
    if (!data) return;
    descLabel_->setText(toolNameForStyle(data->style));
}
