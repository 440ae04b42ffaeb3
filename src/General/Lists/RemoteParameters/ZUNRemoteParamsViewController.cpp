#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"

#include <algorithm>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Lists/Cells/ZUNHollowView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamDropdownViewController.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamGridViewController.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

// Before iOS 8 there is no blur to show through translucent backgrounds.
bool remoteParamsSystemHasBlur() {
    return PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending;
}

bool remoteParamsShowsInBar(const std::shared_ptr<ZUNRemoteParamItemModel>& item) {
    if (!item || !item->style) return false;
    const std::string& style = *item->style;
    return style == ZUNRemoteParamItemModel::kStyleHorizontal || style == ZUNRemoteParamItemModel::kStyleGrid ||
           style == ZUNRemoteParamItemModel::kStyleDropdown;
}

}  // namespace

ZUNRemoteParamsViewController::ZUNRemoteParamsViewController() = default;
ZUNRemoteParamsViewController::~ZUNRemoteParamsViewController() = default;

void ZUNRemoteParamsViewController::loadView() {
    auto root = std::make_shared<ZUNHollowView>(CGRectZero);
    // Closed at first: only the bar (placed by the first layout) takes touches.
    root->setHollow(true);
    setView(root);
}

std::shared_ptr<ZUNHollowView> ZUNRemoteParamsViewController::hollowView() const {
    return std::dynamic_pointer_cast<ZUNHollowView>(const_cast<ZUNRemoteParamsViewController*>(this)->view());
}

void ZUNRemoteParamsViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNRemoteParamsViewController::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    barView_ =
        std::make_shared<UIView>(CGRectMake(0, 0, root->bounds().size.width, css->groupSegmentedControlHeight()));
    barView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    root->addSubview(barView_);
    barViewBottomLineLayer_ = CALayer::layer();
    barViewBottomLineLayer_->setBackgroundColor(css->colorOfSeperatorOnLightBackground()->CGColor());
    barView_->layer()->insertSublayer(barViewBottomLineLayer_, 0);
    zun_createBlurryBackgroundView(barView_, UIBlurEffectStyle::Light);
}

void ZUNRemoteParamsViewController::setParams(const ZUNRemoteParamItems& params) {
    ZUN_ASSERT_MAIN_THREAD();
    if (hasParams_ && params == params_) return;
    clearUI();
    params_ = params;
    hasParams_ = true;
    setupUI();
}

void ZUNRemoteParamsViewController::clearUI() {
    if (tabControl_) tabControl_->removeFromSuperview();
    tabControl_.reset();
    for (auto& button : dropdownButtons_) button->removeFromSuperview();
    for (auto& panel : paramViewControllers_) {
        if (panel->isViewLoaded()) panel->view()->removeFromSuperview();
        panel->willMoveToParentViewController(nullptr);
        panel->removeFromParentViewController();
    }
    paramViewControllers_.clear();
    dropdownButtons_.clear();
    for (auto& layer : barViewSeperatorLayers_) layer->removeFromSuperlayer();
    barViewSeperatorLayers_.clear();
    targetOpenParam_.reset();
}

void ZUNRemoteParamsViewController::setupUI() {
    if (!isViewLoaded() || !hasParams_) return;
    createUI();
    setupEvents();
    setupLayout();
    setupStyle();
    setupSeperatorLayers();
    updateUIData();
    view()->setHidden(params_.empty());
    view()->setNeedsLayout();
}

void ZUNRemoteParamsViewController::createUI() {
    for (const auto& item : params_) {
        if (!item || !item->style) continue;
        if (*item->style == ZUNRemoteParamItemModel::kStyleHorizontal) {
            createUIForHorizontalParam(item);
        } else if (*item->style == ZUNRemoteParamItemModel::kStyleGrid) {
            createUIForGridParam(item);
        } else if (*item->style == ZUNRemoteParamItemModel::kStyleDropdown) {
            createUIForDropdownParam(item);
        }
    }
}

void ZUNRemoteParamsViewController::addPanel(const std::shared_ptr<ZUNRemoteParamViewControllerBase>& panel) {
    addChildViewController(panel);
    panel->view()->setFrame(CGRectZero);
    view()->addSubview(panel->view());
    panel->didMoveToParentViewController(self<ZUNRemoteParamsViewController>());
    paramViewControllers_.push_back(panel);
    auto button = createDropdownButton();
    barView_->addSubview(button);
    dropdownButtons_.push_back(button);
}

void ZUNRemoteParamsViewController::createUIForGridParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item) {
    auto panel = std::make_shared<ZUNRemoteParamGridViewController>();
    addPanel(panel);
    panel->setParam(item);
}

void ZUNRemoteParamsViewController::createUIForDropdownParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item) {
    auto panel = std::make_shared<ZUNRemoteParamDropdownViewController>();
    panel->setParam(item);
    addPanel(panel);
}

std::shared_ptr<ZUNDropdownButton> ZUNRemoteParamsViewController::createDropdownButton() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto button = std::make_shared<ZUNDropdownButton>(CGRectZero);
    std::weak_ptr<ZUNRemoteParamsViewController> weakSelf = self<ZUNRemoteParamsViewController>();
    button->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto controller = weakSelf.lock();
            auto touched = std::dynamic_pointer_cast<ZUNDropdownButton>(sender);
            if (controller && touched) controller->dropdownButtonTouched(touched);
        },
        UIControlEventTouchUpInside, "dropdownButtonTouched:");
    button->setDirection(2);
    auto background = css->colorOfSecondLevelNavigationBackground();
    auto selectedBackground = css->colorOfSelectedSecondLevelNavigationBackground();
    if (remoteParamsSystemHasBlur()) {
        background = background->colorWithAlphaComponent(css->valueOfBlurryBackgroundAlpha());
        selectedBackground = selectedBackground->colorWithAlphaComponent(css->valueOfBlurryBackgroundAlpha());
    }
    applyBackgroundColor(*button, background, selectedBackground, css->colorOfHighlightedMaskOnLightBackground());
    button->setTitleColor(css->colorOfDarkText(), UIControlStateNormal);
    button->setTitleColor(css->colorOfDarkerText(), UIControlStateSelected);
    button->titleLabel()->setFont(css->fontOfH4());
    return button;
}

void ZUNRemoteParamsViewController::createUIForHorizontalParam(const std::shared_ptr<ZUNRemoteParamItemModel>& item) {
    if (tabControl_) return;  // one tab control: the first horizontal item drives it
    auto css = ZUNStyleSheet::currentStyleSheet();
    std::vector<std::string> titles;
    for (const auto& choice : item->choices) titles.push_back(choice->display.value_or(""));
    tabControl_ = std::make_shared<ZUNTabControl>(std::move(titles));
    auto background = css->colorOfSecondLevelNavigationBackground();
    if (remoteParamsSystemHasBlur())
        background = background->colorWithAlphaComponent(css->valueOfBlurryBackgroundAlpha());
    tabControl_->setBackgroundColor(background);
    barView_->addSubview(tabControl_);
}

void ZUNRemoteParamsViewController::setupEvents() {
    std::weak_ptr<ZUNRemoteParamsViewController> weakSelf = self<ZUNRemoteParamsViewController>();
    for (size_t i = 0; i < paramViewControllers_.size(); ++i) {
        std::weak_ptr<ZUNRemoteParamViewControllerBase> weakPanel = paramViewControllers_[i];
        auto& panel = paramViewControllers_[i];
        panel->hidingBlock = [weakSelf, weakPanel, i] {
            auto controller = weakSelf.lock();
            if (!controller) return;
            controller->updateView();
            auto& button = controller->dropdownButtons_.at(i);
            button->setDirection(2, true);
            button->setSelected(false);
            if (controller->targetOpenParam_ == weakPanel.lock()) controller->targetOpenParam_.reset();
        };
        panel->showingBlock = [weakSelf, i] {
            auto controller = weakSelf.lock();
            if (!controller) return;
            auto& button = controller->dropdownButtons_.at(i);
            button->setDirection(0, true);
            button->setSelected(true);
            controller->updateView();
        };
        panel->paramChangedBlock = [weakSelf, weakPanel] {
            auto controller = weakSelf.lock();
            auto changed = weakPanel.lock();
            if (!controller || !changed) return;
            controller->updateUIData();
            if (controller->paramChangedBlock) controller->paramChangedBlock(changed->param());
        };
    }
    if (tabControl_) {
        tabControl_->addTarget(
            nullptr,
            [weakSelf](const auto&) {
                auto controller = weakSelf.lock();
                if (!controller || !controller->tabControl_) return;
                auto item = controller->horizontalParamItemModel();
                const long index = controller->tabControl_->selectedSegmentIndex();
                if (!item || index < 0 || static_cast<size_t>(index) >= item->choices.size()) return;
                item->current = item->choices[static_cast<size_t>(index)]->value;
                if (controller->paramChangedBlock) controller->paramChangedBlock(item);
            },
            UIControlEventValueChanged, "tabChanged:");
    }
}

void ZUNRemoteParamsViewController::updateUIData() {
    for (size_t i = 0; i < dropdownButtons_.size(); ++i) {
        const auto& param = paramViewControllers_[i]->param();
        dropdownButtons_[i]->setTitle(param ? param->currentTitleDisplay() : std::nullopt, UIControlStateNormal);
    }
    if (tabControl_) {
        auto item = horizontalParamItemModel();
        const NSInteger section = item ? item->currentIndexPath().section : ZUNIndexNotFound;
        // A current value matching no tab selects none.
        tabControl_->setSelectedSegmentIndex(section == ZUNIndexNotFound ? LayerSegmentedControl::kNoSegment : section);
    }
}

void ZUNRemoteParamsViewController::setupLayout() {
    // Frames follow the bar in viewDidLayoutSubviews; panels fill the view
    // below the bar.
    for (auto& panel : paramViewControllers_) {
        panel->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
}

void ZUNRemoteParamsViewController::setupStyle() {
    for (auto& panel : paramViewControllers_) panel->hide(false);
}

void ZUNRemoteParamsViewController::setupSeperatorLayers() {
    auto color = ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground()->CGColor();
    for (size_t i = 0; i < dropdownButtons_.size(); ++i) {
        if (i + 1 == dropdownButtons_.size() && !tabControl_) break;
        auto separator = CALayer::layer();
        separator->setBackgroundColor(color);
        barView_->layer()->addSublayer(separator);
        barViewSeperatorLayers_.push_back(separator);
    }
}

void ZUNRemoteParamsViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    auto css = ZUNStyleSheet::currentStyleSheet();
    const CGRect bounds = view()->bounds();
    const CGFloat barHeight = css->groupSegmentedControlHeight();
    barView_->setFrame(CGRectMake(0, 0, bounds.size.width, barHeight));
    const CGFloat width = bounds.size.width;
    const size_t count = dropdownButtons_.size();
    if (count > 0 && !tabControl_) {
        for (size_t i = 0; i < count; ++i) {
            dropdownButtons_[i]->setFrame(CGRectMake(width * i / count, 0, width / count, barHeight));
        }
    } else {
        const CGFloat buttonWidth = css->menuButtonWidth();
        for (size_t i = 0; i < count; ++i) {
            dropdownButtons_[i]->setFrame(CGRectMake(buttonWidth * i, 0, buttonWidth, barHeight));
        }
        if (tabControl_) {
            const CGFloat left = buttonWidth * count;
            tabControl_->setFrame(CGRectMake(left, 0, std::max<CGFloat>(width - left, 0), barHeight));
        }
    }
    for (auto& panel : paramViewControllers_) {
        panel->view()->setFrame(CGRectMake(0, barHeight, width, std::max<CGFloat>(bounds.size.height - barHeight, 0)));
    }
    barView_->setNeedsLayout();
    barView_->layoutIfNeeded();
    updateLayoutForSeperatorLayers();
    updateView();
}

void ZUNRemoteParamsViewController::updateLayoutForSeperatorLayers() {
    const CGFloat hairline = ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    barViewBottomLineLayer_->setFrame(
        CGRectMake(0, barView_->bounds().size.height - hairline, view()->bounds().size.width, hairline));
    for (size_t i = 0; i < barViewSeperatorLayers_.size(); ++i) {
        const CGRect button = dropdownButtons_[i]->frame();
        barViewSeperatorLayers_[i]->setFrame(
            CGRectMake(CGRectGetMaxX(button), 4, hairline, std::max<CGFloat>(button.size.height - 8, 0)));
    }
    // The hairlines lie above the bar's other layers; re-adding them asks for
    // another layout pass, so only when they are not on top already.
    std::vector<std::shared_ptr<CALayer>> hairlines{barViewBottomLineLayer_};
    hairlines.insert(hairlines.end(), barViewSeperatorLayers_.begin(), barViewSeperatorLayers_.end());
    const auto& sublayers = barView_->layer()->sublayers();
    const bool onTop = sublayers.size() >= hairlines.size() &&
                       std::equal(hairlines.begin(), hairlines.end(), sublayers.end() - hairlines.size());
    if (!onTop) {
        for (const auto& line : hairlines) barView_->layer()->addSublayer(line);
    }
    CATransaction::commit();
}

void ZUNRemoteParamsViewController::updateView() {
    auto hollow = hollowView();
    if (!hollow || !barView_) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    hollow->setHollow(!isOpen());
    hollow->setSolidRect(barView_->convertRect(barView_->bounds(), hollow));
    auto open = openParam();
    if (open) {
        const auto found = std::find(paramViewControllers_.begin(), paramViewControllers_.end(), open);
        const size_t k = static_cast<size_t>(found - paramViewControllers_.begin());
        barViewBottomLineLayer_->setHidden(true);
        for (size_t i = 0; i < barViewSeperatorLayers_.size(); ++i) {
            barViewSeperatorLayers_[i]->setHidden(i == k || i + 1 == k);
        }
    } else {
        barViewBottomLineLayer_->setHidden(false);
        for (auto& separator : barViewSeperatorLayers_) separator->setHidden(false);
    }
    CATransaction::commit();
}

std::shared_ptr<ZUNRemoteParamItemModel> ZUNRemoteParamsViewController::horizontalParamItemModel() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& item : params_) {
        if (item && item->style == std::optional<std::string>(ZUNRemoteParamItemModel::kStyleHorizontal)) return item;
    }
    return nullptr;
}

double ZUNRemoteParamsViewController::barHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    const bool showsSomething = std::any_of(params_.begin(), params_.end(), remoteParamsShowsInBar);
    return showsSomething ? ZUNStyleSheet::currentStyleSheet()->groupSegmentedControlHeight() : 0;
}

bool ZUNRemoteParamsViewController::isOpen() const {
    ZUN_ASSERT_MAIN_THREAD();
    return openParam() != nullptr;
}

std::shared_ptr<ZUNRemoteParamViewControllerBase> ZUNRemoteParamsViewController::openParam() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& panel : paramViewControllers_) {
        if (panel->isOpen()) return panel;
    }
    return nullptr;
}

void ZUNRemoteParamsViewController::closeAllPanels() {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& panel : paramViewControllers_) panel->hide(true);
}

void ZUNRemoteParamsViewController::dropdownButtonTouched(const std::shared_ptr<ZUNDropdownButton>& button) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto found = std::find(dropdownButtons_.begin(), dropdownButtons_.end(), button);
    if (found == dropdownButtons_.end()) return;
    auto panel = paramViewControllers_.at(static_cast<size_t>(found - dropdownButtons_.begin()));
    auto open = openParam();
    if (panel == open) {
        panel->hide(true);
        targetOpenParam_.reset();
        return;
    }
    targetOpenParam_ = panel;
    if (!open) {
        panel->show(true);
        return;
    }
    std::weak_ptr<ZUNRemoteParamsViewController> weakSelf = self<ZUNRemoteParamsViewController>();
    std::weak_ptr<ZUNRemoteParamViewControllerBase> weakPanel = panel;
    open->hide(true, [weakSelf, weakPanel](bool finished) {
        auto controller = weakSelf.lock();
        auto target = weakPanel.lock();
        if (!controller || !target || !finished) return;
        if (controller->targetOpenParam_ == target) target->show(true);
    });
}
