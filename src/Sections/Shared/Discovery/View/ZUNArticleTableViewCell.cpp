#include "Sections/Shared/Discovery/View/ZUNArticleTableViewCell.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNArticleViewBase> ZUNArticleCellAddArticleView(const std::shared_ptr<UIView>& contentView,
                                                                 const std::string& style) {
    const auto* cls = ZUNArticleViewBase::subclassForStyle(style);
    if (!cls) return nullptr;
    auto view = cls->make(CGRectZero);
    contentView->addSubview(view);
    ConstraintBuilder::make(view, [&contentView](ConstraintMaker& make) { make.edges().equalTo(contentView); });
    return view;
}

ZUNArticleTableViewCell::ZUNArticleTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNArticleTableViewCell::~ZUNArticleTableViewCell() = default;

std::string ZUNArticleTableViewCell::reuseIdentifierForStyle(const std::string& style) {
    return "ZUNArticleTableViewCell" + style;
}

void ZUNArticleTableViewCell::registerAllAvaliableArticleTypesToTableView(UITableView& tableView) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.registerClass<ZUNArticleTableViewCell>(kDummyIdentifier);
    for (const auto& style : ZUNArticleViewBase::supportedTypes()) {
        tableView.registerClass<ZUNArticleTableViewCell>(reuseIdentifierForStyle(style));
    }
}

std::shared_ptr<ZUNArticleTableViewCell> ZUNArticleTableViewCell::dequeueReusableCellForIndexPath(
    NSIndexPath indexPath, UITableView& tableView, const std::optional<std::string>& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type && ZUNArticleViewBase::subclassForStyle(*type)) {
        auto cell = std::dynamic_pointer_cast<ZUNArticleTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(reuseIdentifierForStyle(*type), indexPath));
        if (cell) cell->setStyle(*type);
        return cell;
    }
    return std::dynamic_pointer_cast<ZUNArticleTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kDummyIdentifier, indexPath));
}

void ZUNArticleTableViewCell::setStyle(const std::string& style) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style_ == style) return;
    style_ = style;
    setupUI();
}

void ZUNArticleTableViewCell::setupUI() {
    if (articleView_) articleView_->removeFromSuperview();
    articleView_ = ZUNArticleCellAddArticleView(contentView(), *style_);
    setBackgroundColor(UIColor::clearColor());
}
