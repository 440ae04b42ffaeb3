#include "General/Lists/RemoteParameters/ZUNRemoteParamDropdownViewController.h"

#include "General/Controls/ZUNMenuView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNRemoteParamDropdownViewController::ZUNRemoteParamDropdownViewController() = default;
ZUNRemoteParamDropdownViewController::~ZUNRemoteParamDropdownViewController() = default;

void ZUNRemoteParamDropdownViewController::viewDidLoad() {
    ZUNRemoteParamViewControllerBase::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNRemoteParamDropdownViewController::createComponents() {
    menuView_ = std::make_shared<ZUNMenuView>(CGRectZero);
    menuView_->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<ZUNRemoteParamDropdownViewController> weakSelf = self<ZUNRemoteParamDropdownViewController>();
    menuView_->setMenuItemSelectedBlock([weakSelf] {
        auto panel = weakSelf.lock();
        if (!panel) return;
        const long index = panel->menuView_->selectedIndex();
        const auto& param = panel->param();
        if (param && index >= 0 && static_cast<size_t>(index) < param->choices.size()) {
            const auto& value = param->choices[static_cast<size_t>(index)]->value;
            if (value != param->current) {
                param->current = value;
                if (panel->paramChangedBlock) panel->paramChangedBlock();
            }
        }
        panel->hide(true);
    });
    view()->addSubview(menuView_);
}

void ZUNRemoteParamDropdownViewController::setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param) {
    ZUNRemoteParamViewControllerBase::setParam(param);
    setupUI();
}

void ZUNRemoteParamDropdownViewController::setupUI() {
    if (!isViewLoaded() || !param()) return;
    std::vector<ZUNMenuView::Title> titles;
    for (const auto& choice : param()->choices) titles.emplace_back(choice->display.value_or(""));
    menuView_->setTitles(std::move(titles));
    CGRect frame = menuView_->frame();
    frame.size.height = menuView_->intrinsicContentSize().height;
    menuView_->setFrame(frame);
    prepareForShow();
}

NSUInteger ZUNRemoteParamDropdownViewController::selectedIndex() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!param()) return NSNotFound;
    const NSInteger section = param()->currentIndexPath().section;
    return section == ZUNIndexNotFound ? NSNotFound : static_cast<NSUInteger>(section);
}

double ZUNRemoteParamDropdownViewController::preferredHeight() const {
    return menuView_ ? menuView_->intrinsicContentSize().height : 0;
}

std::optional<std::string> ZUNRemoteParamDropdownViewController::acceptedParamStyle() const {
    return ZUNRemoteParamItemModel::kStyleDropdown;
}

std::shared_ptr<UIView> ZUNRemoteParamDropdownViewController::contentView() const {
    return menuView_;
}

void ZUNRemoteParamDropdownViewController::prepareForShow() {
    ZUNRemoteParamViewControllerBase::prepareForShow();
    if (!menuView_) return;
    const NSUInteger index = selectedIndex();
    menuView_->setSelectedIndex(index == NSNotFound ? ZUNMenuView::kNoSelection : static_cast<long>(index));
}
