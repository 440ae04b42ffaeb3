#include "General/Lists/RemoteParameters/ZUNRemoteParamGridViewController.h"

#include <algorithm>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"

ZUNRemoteParamGridViewController::ZUNRemoteParamGridViewController() = default;
ZUNRemoteParamGridViewController::~ZUNRemoteParamGridViewController() = default;

void ZUNRemoteParamGridViewController::viewDidLoad() {
    ZUNRemoteParamViewControllerBase::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNRemoteParamGridViewController::createComponents() {
    panelView_ = std::make_shared<ZUNOptionGridView>(CGRectMake(0, 0, view()->bounds().size.width, 500));
    panelView_->setDataSource(std::dynamic_pointer_cast<ZUNOptionGridViewDataSource>(shared_from_this()));
    view()->addSubview(panelView_);
}

void ZUNRemoteParamGridViewController::setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNRemoteParamViewControllerBase::setParam(param);
    setupUI();
}

void ZUNRemoteParamGridViewController::setupUI() {
    if (!isViewLoaded() || !param()) return;
    setupGridViewLayout();
    panelView_->reloadData();
}

void ZUNRemoteParamGridViewController::setupGridViewLayout() {
    NSUInteger longest = 0;
    for (const auto& choice : param()->choices) {
        if (!choice) continue;
        if (choice->display) longest = std::max(longest, utf16Length(*choice->display));
        for (const auto& sub : choice->choices) {
            if (sub && sub->display) longest = std::max(longest, utf16Length(*sub->display));
        }
    }
    const NSInteger columns = longest <= 5 ? 4 : 3;
    auto& layout = panelView_->layout();
    if (layout.itemColumnCount == columns) return;
    layout.itemColumnCount = columns;
    layout.groupColumnCount = columns;
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat spacing = ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing1();
    layout.cellSize.width = (screenWidth - (columns + 1) * spacing) / columns;
}

std::optional<std::string> ZUNRemoteParamGridViewController::acceptedParamStyle() const {
    return ZUNRemoteParamItemModel::kStyleGrid;
}

std::shared_ptr<UIView> ZUNRemoteParamGridViewController::contentView() const {
    return panelView_;
}

void ZUNRemoteParamGridViewController::prepareForShow() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNRemoteParamViewControllerBase::prepareForShow();
    if (!param() || !panelView_) return;
    const NSIndexPath current = param()->currentIndexPath();
    panelView_->setSelectedIndexPath(indexPathForOptionGridItem(current.row, current.section));
}

std::shared_ptr<ZUNRemoteParamChoiceModel> ZUNRemoteParamGridViewController::choiceAt(NSInteger group) const {
    if (!param() || group < 0 || static_cast<size_t>(group) >= param()->choices.size()) return nullptr;
    return param()->choices[static_cast<size_t>(group)];
}

NSUInteger ZUNRemoteParamGridViewController::numberOfGroupsInOptionGridView(ZUNOptionGridView&) {
    return param() ? param()->choices.size() : 0;
}

NSUInteger ZUNRemoteParamGridViewController::optionGridViewNumberOfItemsInGroup(ZUNOptionGridView&, NSInteger group) {
    auto choice = choiceAt(group);
    return choice ? choice->choices.size() : 0;
}

std::optional<std::string> ZUNRemoteParamGridViewController::optionGridViewOptionTextForGroup(ZUNOptionGridView&,
                                                                                              NSInteger group) {
    auto choice = choiceAt(group);
    return choice ? choice->display : std::nullopt;
}

std::optional<std::string> ZUNRemoteParamGridViewController::optionGridViewOptionTextForItem(
    ZUNOptionGridView&, const NSIndexPath& indexPath) {
    auto choice = choiceAt(optionGridGroup(indexPath));
    const NSInteger item = optionGridItem(indexPath);
    if (!choice || item < 0 || static_cast<size_t>(item) >= choice->choices.size()) return std::nullopt;
    return choice->choices[static_cast<size_t>(item)]->display;
}

void ZUNRemoteParamGridViewController::optionGridViewDidSelectOptionAtIndexPath(ZUNOptionGridView&,
                                                                                const NSIndexPath& indexPath) {
    auto keepAlive = self<ZUNRemoteParamGridViewController>();
    auto choice = choiceAt(optionGridGroup(indexPath));
    if (choice) {
        std::optional<std::string> value = choice->value;
        const NSInteger item = optionGridItem(indexPath);
        if (item != ZUNOptionGridView::kNotFound) {
            value = item >= 0 && static_cast<size_t>(item) < choice->choices.size()
                        ? choice->choices[static_cast<size_t>(item)]->value
                        : std::nullopt;
        }
        if (value != param()->current) {
            param()->current = value;
            if (paramChangedBlock) paramChangedBlock();
        }
    }
    hide(true);
}
