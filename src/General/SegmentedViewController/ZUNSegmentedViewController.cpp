#include "General/SegmentedViewController/ZUNSegmentedViewController.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNDropdownMenu.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/SegmentedViewController/ZUNSegmentedViewControllerScrollViewDelegate.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationControllerHideShowBarDuration.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNStyleSheet* segmentedPageCss() {
    return ZUNStyleSheet::currentStyleSheet();
}

// The tab bar's title when the section has no groups (the bar is hidden).
constexpr const char* kSegmentedPagePlaceholderTitle = "Placeholder";

}  // namespace

ZUNSegmentedViewController::ZUNSegmentedViewController() = default;
ZUNSegmentedViewController::~ZUNSegmentedViewController() = default;

void ZUNSegmentedViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto css = segmentedPageCss();
    oldIndexPath_ = NSIndexPath{-1, -1};
    auto root = view();
    contentView_ = std::make_shared<UIView>();
    root->addSubview(contentView_);
    groupSegmentedControlContainer_ = std::make_shared<UIView>();
    root->addSubview(groupSegmentedControlContainer_);
    auto navHeight = css->lengthOfNavigationBarHeight();
    auto stripHeight = css->groupSegmentedControlHeight();
    auto constraints = ConstraintBuilder::make(groupSegmentedControlContainer_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top().equalTo(ViewAttribute::top(root)).offset(navHeight);
        make.height().equalTo(stripHeight);
    });
    for (const auto& constraint : constraints)
        if (constraint->firstAttribute() == NSLayoutAttributeTop) containerTop_ = constraint;

    loadButton();

    sectionSegmentedControl_ = std::make_shared<ZUNUISegmentedControl>(allSectionTitles());
    std::weak_ptr<ZUNSegmentedViewController> weak = self<ZUNSegmentedViewController>();
    sectionSegmentedControl_->addTarget(
        shared_from_this(), bindWeak(weak, &ZUNSegmentedViewController::sectionSegmentedControlValueChanged),
        UIControlEventValueChanged);
    CGRect frame = sectionSegmentedControl_->frame();
    frame.size.width = css->sectionSegmentedControlSize().width;
    sectionSegmentedControl_->setFrame(frame);
    navigationItem()->setTitleView(sectionSegmentedControl_);
    ConstraintBuilder::make(contentView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    groupSegmentedControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{});
    groupSegmentedControl_->addTarget(shared_from_this(),
                                      bindWeak(weak, &ZUNSegmentedViewController::groupSegmentedControlValueChanged),
                                      UIControlEventValueChanged);
    groupSegmentedControlContainer_->addSubview(groupSegmentedControl_);
    if (button_) {
        button_->addTarget(shared_from_this(), bindWeak(weak, &ZUNSegmentedViewController::touchButton),
                           UIControlEventTouchUpInside);
    }
    createGroupConstraints();

    setShowGroupSegmentedControl(true);
    setShowButton(false);
    if (button_) button_->layoutIfNeeded();
    setMenuItemTitles({});

    borderLayer_ = std::make_shared<CALayer>();
    borderLayer_->setBackgroundColor(css->colorOfSeperatorOnLightBackground()->CGColor());
    zun_createBlurryBackgroundView(groupSegmentedControlContainer_, UIBlurEffectStyle::Light);
    setAutomaticallyAdjustsScrollViewInsets(false);
    applyStyle();
}

void ZUNSegmentedViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    expand(false);
}

void ZUNSegmentedViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!borderLayer_ || !groupSegmentedControlContainer_) return;
    const double px = segmentedPageCss()->lengthOf1px();
    const CGRect bounds = groupSegmentedControlContainer_->bounds();
    const bool disabled = CATransaction::disableActions();
    CATransaction::setDisableActions(true);
    borderLayer_->setFrame(CGRectMake(0, bounds.size.height - px, bounds.size.width, px));
    borderLayer_->removeFromSuperlayer();
    groupSegmentedControlContainer_->layer()->addSublayer(borderLayer_);
    CATransaction::setDisableActions(disabled);
}

void ZUNSegmentedViewController::loadButton() {
    if (notNeedInitDropDownButton) return;
    button_ = std::make_shared<ZUNDropdownButton>();
    button_->setDirection(2);
    buttonWidth_ = segmentedPageCss()->menuButtonWidth();
    groupSegmentedControlContainer_->addSubview(button_);
}

void ZUNSegmentedViewController::createGroupConstraints() {
    if (!groupSegmentedControl_) return;
    auto strip = groupSegmentedControlContainer_;
    const double left = showButton_ && button_ ? actualButtonWidth() : 0;
    ConstraintBuilder::remake(groupSegmentedControl_, [&](ConstraintMaker& make) {
        make.top().bottom().right().equalTo(strip);
        make.left().equalTo(ViewAttribute::left(strip)).offset(left);
    });
    if (!button_) return;
    auto tabs = groupSegmentedControl_;
    const double width = buttonWidth_;
    ConstraintBuilder::remake(button_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(strip);
        make.right().equalTo(ViewAttribute::left(tabs));
        if (width > 0) make.width().equalTo(width);
    });
}

void ZUNSegmentedViewController::applyStyle() {
    auto css = segmentedPageCss();
    const bool blurry = PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending;
    const double alpha = css->valueOfBlurryBackgroundAlpha();
    groupSegmentedControlContainer_->setBackgroundColor(UIColor::clearColor());
    if (button_) {
        auto normal = css->colorOfSecondLevelNavigationBackground();
        auto selected = css->colorOfSelectedSecondLevelNavigationBackground();
        if (blurry) {
            normal = normal->colorWithAlphaComponent(alpha);
            selected = selected->colorWithAlphaComponent(alpha);
        }
        applyBackgroundColor(*button_, normal, selected, css->colorOfHighlightedMaskOnLightBackground());
        button_->setTitleColor(css->colorOfDarkText(), UIControlStateNormal);
        button_->setTitleColor(css->colorOfDarkerText(), UIControlStateSelected);
        button_->titleLabel()->setFont(css->fontOfH4());
    }

    sectionSegmentedControl_->setBackgroundColor(UIColor::clearColor());
    sectionSegmentedControl_->setTitleTextAttributes(
        {{NSForegroundColorAttributeName, css->sectionSegmentedTextColor()}}, UIControlStateNormal);
    sectionSegmentedControl_->setTitleTextAttributes(
        {{NSForegroundColorAttributeName, css->currentSectionBackgroundColor()}}, UIControlStateHighlighted);
    sectionSegmentedControl_->setTintColor(css->currentSectionBackgroundColor());
    sectionSegmentedControl_->layer()->setBorderColor(css->currentSectionBackgroundColor()->CGColor());
    sectionSegmentedControl_->setClipsToBounds(true);

    auto tabs = groupSegmentedControl_;
    auto background = css->colorOfSecondLevelNavigationBackground();
    tabs->setBackgroundColor(blurry ? background->colorWithAlphaComponent(alpha) : background);
    tabs->setTitleTextAttributes(
        {{NSFontAttributeName, css->fontOfH4()}, {NSForegroundColorAttributeName, css->colorOfDarkText()}});
    tabs->setSelectionStyle(LayerSegmentedControl::SelectionStyle::Box);
    tabs->setSelectionIndicatorLocation(LayerSegmentedControl::SelectionIndicatorLocation::None);
    tabs->setSelectionIndicatorBoxOpacity(0);
    tabs->setTouchHighlightColor(nullptr);
    tabs->shouldAnimateUserSelection = false;
    setCurrentGroupColor(css->colorOfRedTint());
}

void ZUNSegmentedViewController::setCurrentGroupColor(const std::shared_ptr<UIColor>& color) {
    if (!groupSegmentedControl_) return;
    groupSegmentedControl_->setSelectedTitleTextAttributes(
        {{NSFontAttributeName, segmentedPageCss()->fontOfBoldH4()}, {NSForegroundColorAttributeName, color}});
}

double ZUNSegmentedViewController::groupSegmentedControlHeight() const {
    return segmentedPageCss()->groupSegmentedControlHeight();
}

// Titles.

bool ZUNSegmentedViewController::validateTitles(const std::vector<std::vector<std::string>>& titles) {
    if (titles.empty()) return false;
    for (const auto& section : titles)
        if (section.empty()) return false;
    return true;
}

void ZUNSegmentedViewController::setTitles(const std::vector<std::vector<std::string>>& titles) {
    setTitles(titles, NSIndexPath{0, 0});
}

void ZUNSegmentedViewController::setTitles(const std::vector<std::vector<std::string>>& titles, NSIndexPath indexPath) {
    if (!validateTitles(titles)) return;
    titles_ = titles;
    oldIndexPath_ = NSIndexPath{-1, -1};
    if (!sectionSegmentedControl_) return;
    sectionSegmentedControl_->removeAllSegments();
    for (size_t i = 0; i < titles_.size(); ++i)
        sectionSegmentedControl_->insertSegmentWithTitle(titles_[i][0], i, false);
    if (indexPath.section >= 0 && size_t(indexPath.section) < titles_.size() && indexPath.row >= 0 &&
        size_t(indexPath.row) < titles_[size_t(indexPath.section)].size())
        setSelectedIndexPath(indexPath);
}

std::vector<std::string> ZUNSegmentedViewController::allSectionTitles() const {
    std::vector<std::string> result;
    for (const auto& section : titles_) result.push_back(section.front());
    return result;
}

void ZUNSegmentedViewController::setAllSectionTitles(const std::vector<std::string>& titles) {
    std::vector<std::vector<std::string>> sections;
    for (const auto& title : titles) sections.push_back({title});
    setTitles(sections);
}

std::vector<std::vector<std::string>> ZUNSegmentedViewController::allGroupTitles() const {
    std::vector<std::vector<std::string>> result;
    for (const auto& section : titles_) result.emplace_back(section.begin() + 1, section.end());
    return result;
}

void ZUNSegmentedViewController::setAllGroupTitles(const std::vector<std::vector<std::string>>& groupTitles) {
    if (groupTitles.size() != titles_.size()) return;
    auto titles = titles_;
    for (size_t i = 0; i < titles.size(); ++i) {
        titles[i].resize(1);
        titles[i].insert(titles[i].end(), groupTitles[i].begin(), groupTitles[i].end());
    }
    setTitles(titles);
}

void ZUNSegmentedViewController::setGroupTitles(const std::vector<std::string>& groupTitles, size_t index) {
    if (index >= titles_.size()) return;
    auto titles = titles_;
    titles[index].resize(1);
    titles[index].insert(titles[index].end(), groupTitles.begin(), groupTitles.end());
    setTitles(titles, NSIndexPath{long(index), 0});
}

void ZUNSegmentedViewController::setCustomizeGroupSegmentedControlFlags(const std::vector<bool>& flags) {
    customizeFlags_ = flags;
    if (sectionSegmentedControl_ && sectionSegmentedControl_->selectedSegmentIndex() >= 0) setupGroupSegmentedControl();
}

bool ZUNSegmentedViewController::needToCustomGroupSegmentedControl(long section) const {
    return section >= 0 && size_t(section) < customizeFlags_.size() && customizeFlags_[size_t(section)];
}

void ZUNSegmentedViewController::setDefaultSegmentIndex(size_t index) {
    if (!sectionSegmentedControl_ || index >= titles_.size()) return;
    sectionSegmentedControl_->setSelectedSegmentIndex(long(index));
    sectionSegmentedControl_->sendActionsForControlEvents(UIControlEventValueChanged);
}

void ZUNSegmentedViewController::setContainerTop(double top) {
    if (containerTop_) containerTop_->setConstant(top);
}

void ZUNSegmentedViewController::setShowGroupSegmentedControl(bool show) {
    showGroupSegmentedControl_ = show;
    if (!groupSegmentedControlContainer_) return;
    auto css = segmentedPageCss();
    groupSegmentedControlContainer_->setHidden(!show);
    setContainerTop(show ? css->lengthOfNavigationBarHeight()
                         : css->lengthOfNavigationBarHeight() - css->groupSegmentedControlHeight());
}

// Selection.

NSIndexPath ZUNSegmentedViewController::selectedIndexPath() const {
    const long section = sectionSegmentedControl_ ? sectionSegmentedControl_->selectedSegmentIndex() : -1;
    const long row = groupSegmentedControl_ ? groupSegmentedControl_->selectedSegmentIndex() : -1;
    return NSIndexPath{section, row};
}

void ZUNSegmentedViewController::setSelectedIndexPath(NSIndexPath indexPath) {
    if (!sectionSegmentedControl_) return;
    const NSIndexPath current = selectedIndexPath();
    if (indexPath.section == current.section) {
        if (indexPath.row != current.row) {
            groupSegmentedControl_->setSelectedSegmentIndex(indexPath.row, false);
            whenSelectedIndexPathChanged();
        }
        return;
    }
    sectionSegmentedControl_->setSelectedSegmentIndex(indexPath.section);
    setupGroupSegmentedControl();
}

void ZUNSegmentedViewController::selectedIndexPathChanged(NSIndexPath, NSIndexPath) {}

void ZUNSegmentedViewController::sectionSegmentedControlValueChanged() {
    setupGroupSegmentedControl();
}

void ZUNSegmentedViewController::groupSegmentedControlValueChanged() {
    whenSelectedIndexPathChanged();
}

void ZUNSegmentedViewController::setupGroupSegmentedControl() {
    const long section = sectionSegmentedControl_->selectedSegmentIndex();
    if (section < 0) {
        // Nothing selected: back to the last reported selection, unless that
        // is none too.
        if (oldIndexPath_.section >= 0) setSelectedIndexPath(oldIndexPath_);
        return;
    }
    if (size_t(section) >= titles_.size()) return;
    const auto& sectionTitles = titles_[size_t(section)];
    std::vector<std::string> groups(sectionTitles.begin() + 1, sectionTitles.end());
    if (needToCustomGroupSegmentedControl(section)) {
        if (button_) button_->setHidden(true);
        groupSegmentedControl_->setHidden(true);
    } else {
        if (button_) button_->setHidden(false);
        groupSegmentedControl_->setHidden(false);
        if (!groups.empty()) {
            groupSegmentedControl_->setSectionTitles(groups);
            groupSegmentedControl_->setHidden(false);
            groupSegmentedControl_->setSelectedSegmentIndex(0, false);
        } else {
            groupSegmentedControl_->setSectionTitles({kSegmentedPagePlaceholderTitle});
            groupSegmentedControl_->setHidden(true);
        }
    }
    whenSelectedIndexPathChanged();
}

void ZUNSegmentedViewController::whenSelectedIndexPathChanged() {
    const NSIndexPath current = selectedIndexPath();
    if (current == oldIndexPath_) return;
    if (closeMenuWhenTabChanged && dropdownMenu_) dropdownMenu_->close();
    const NSIndexPath old = oldIndexPath_;
    // Moved before the hook so that a hook that changes the selection again
    // is reported against this one.
    oldIndexPath_ = current;
    if (!suppressIndexPathChangeEvent) selectedIndexPathChanged(current, old);
}

// Dropdown.

void ZUNSegmentedViewController::setMenuItemTitles(const std::vector<std::string>& titles) {
    if (titles.empty()) return;
    menuItemTitles_ = titles;
    dropdownMenu_ = ZUNDropdownMenu::initWithTitles(titles);
    dropdownMenu_->setSelectedIndex(0);
    dropdownMenu_->waitsForAnimationCompletion = false;
    std::weak_ptr<ZUNSegmentedViewController> weak = self<ZUNSegmentedViewController>();
    std::weak_ptr<ZUNDropdownMenu> weakMenu = dropdownMenu_;
    dropdownMenu_->setMenuItemCheckedBlock([weak, weakMenu] {
        auto me = weak.lock();
        auto menu = weakMenu.lock();
        if (!me || !menu) return;
        if (menu->selectedIndex() >= 0) me->touchMenuItem(size_t(menu->selectedIndex()));
        me->updateButton(false);
    });
    dropdownMenu_->closePreparationBlock = [weak] {
        auto me = weak.lock();
        if (!me) return;
        if (me->button_) me->button_->setDirection(2, true);
        me->updateButton(false);
    };
    updateButton(dropdownMenu_->isOpen());
}

void ZUNSegmentedViewController::touchMenuItem(size_t) {}

void ZUNSegmentedViewController::setShowButton(bool show) {
    if (show == showButton_) return;
    showButton_ = show;
    if (button_) button_->setAlpha(show ? 1 : 0);
    if (groupSegmentedControl_) {
        createGroupConstraints();
        if (isViewLoaded()) view()->layoutIfNeeded();
    }
}

void ZUNSegmentedViewController::setShowButton(bool show, bool) {
    setShowButton(show);
}

void ZUNSegmentedViewController::setButtonWidth(double width) {
    buttonWidth_ = width;
    createGroupConstraints();
}

double ZUNSegmentedViewController::actualButtonWidth() const {
    if (buttonWidth_ > 0) return buttonWidth_;
    return button_ ? button_->intrinsicContentSize().width : 0;
}

void ZUNSegmentedViewController::updateButton(bool open) {
    if (menuItemTitles_.empty() || !dropdownMenu_ || !button_) return;
    const long checked = dropdownMenu_->selectedIndex();
    if (checked < 0 || size_t(checked) >= menuItemTitles_.size()) return;
    button_->setTitle(menuItemTitles_[size_t(checked)], UIControlStateNormal);
    button_->setDirection(open ? 0 : 2, true);
    button_->setSelected(open);
}

void ZUNSegmentedViewController::touchButton() {
    if (!dropdownMenu_) return;
    if (dropdownMenu_->isAnimating()) return;
    if (dropdownMenu_->isOpen()) {
        dropdownMenu_->close();
        return;
    }
    auto root = view();
    const double top = CGRectGetMaxY(groupSegmentedControlContainer_->frame());
    const CGRect bounds = root->bounds();
    dropdownMenu_->showFromRect(CGRectMake(0, top, bounds.size.width, bounds.size.height - top), root);
    updateButton(true);
}

// Content.

void ZUNSegmentedViewController::embedView(const std::shared_ptr<UIView>& view) {
    embedView(view, UIEdgeInsetsZero);
}

void ZUNSegmentedViewController::embedView(
    const std::shared_ptr<UIView>& view,
    const std::function<void(ConstraintMaker&, const std::shared_ptr<UIView>& contentView)>& constraint) {
    if (!view || !contentView_) return;
    contentView_->addSubview(view);
    auto content = contentView_;
    ConstraintBuilder::make(view, [&](ConstraintMaker& make) {
        if (constraint) constraint(make, content);
    });
}

void ZUNSegmentedViewController::embedView(const std::shared_ptr<UIView>& view, UIEdgeInsets edgeInsets) {
    if (!view || !contentView_) return;
    contentView_->addSubview(view);
    auto content = contentView_;
    ConstraintBuilder::make(view, [&](ConstraintMaker& make) { make.edges().equalTo(content).insets(edgeInsets); });
}

// Collapsing bars.

bool ZUNSegmentedViewController::isCollapsed() const {
    auto navigation = navigationController();
    return navigation && navigation->isNavigationBarHidden();
}

double ZUNSegmentedViewController::navigationBarHeight() const {
    auto navigation = navigationController();
    if (!navigation) return 0;
    return CGRectGetMaxY(navigation->navigationBar()->frame());
}

void ZUNSegmentedViewController::setCollapseBehaviorBaseOnScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!scrollView) return;
    setEdgesForExtendedLayout(UIRectEdgeAll);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setExtendedLayoutIncludesOpaqueBars(true);
    createConstraintsWithCollapseBehavior();
    // Only the scroll view's own delegate is replaced: a table or collection
    // view keeps sending its own messages to the delegate it had.
    auto wrapper = std::make_shared<ZUNSegmentedViewControllerScrollViewDelegate>(scrollView->delegate(),
                                                                                  self<ZUNSegmentedViewController>());
    customDelegates_.push_back(wrapper);
    static_cast<UIScrollView&>(*scrollView).setDelegate(wrapper);
    UIEdgeInsets insets = scrollView->contentInset();
    insets.top = groupSegmentedControlHeight() + 5 + navigationBarHeight();
    scrollView->setContentInset(insets);
}

void ZUNSegmentedViewController::embedScrollViewWithCollapseBehavior(const std::shared_ptr<UIScrollView>& scrollView) {
    embedScrollViewWithCollapseBehavior(scrollView, UIEdgeInsetsZero);
}

void ZUNSegmentedViewController::embedScrollViewWithCollapseBehavior(const std::shared_ptr<UIScrollView>& scrollView,
                                                                     UIEdgeInsets edgeInsets) {
    embedView(scrollView, edgeInsets);
    setCollapseBehaviorBaseOnScrollView(scrollView);
}

void ZUNSegmentedViewController::createConstraintsWithCollapseBehavior() {
    if (!groupSegmentedControlContainer_) return;
    auto root = view();
    auto navigation = navigationController();
    const double top = navigation && !navigation->isNavigationBarHidden() ? navigationBarHeight() : 0;
    const double height = groupSegmentedControlHeight();
    containerTop_.reset();
    auto constraints = ConstraintBuilder::remake(groupSegmentedControlContainer_, [&](ConstraintMaker& make) {
        make.left().right().equalTo(root);
        make.top().equalTo(ViewAttribute::top(root)).offset(top);
        make.height().equalTo(height);
    });
    for (const auto& constraint : constraints)
        if (constraint->firstAttribute() == NSLayoutAttributeTop) containerTop_ = constraint;
    ConstraintBuilder::remake(contentView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
    root->setNeedsUpdateConstraints();
    root->setNeedsLayout();
}

void ZUNSegmentedViewController::collapse(bool animated) {
    if (!hasCollapseBehavior()) return;
    groupSegmentedControlContainer_->setHidden(true);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
    const double height = groupSegmentedControlHeight();
    if (!animated) {
        setContainerTop(-height);
        view()->layoutIfNeeded();
        return;
    }
    std::weak_ptr<ZUNSegmentedViewController> weak = self<ZUNSegmentedViewController>();
    UIView::animateWithDuration(
        UINavigationControllerHideShowBarDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak] {
            if (auto me = weak.lock()) {
                me->setContainerTop(0);
                me->view()->layoutIfNeeded();
            }
        },
        [weak, height](bool) {
            auto me = weak.lock();
            if (!me) return;
            UIView::animateWithDuration(UINavigationControllerHideShowBarDuration, [weak, height] {
                if (auto page = weak.lock()) {
                    page->setContainerTop(-height);
                    page->view()->layoutIfNeeded();
                }
            });
        });
}

void ZUNSegmentedViewController::expand(bool animated) {
    if (!hasCollapseBehavior()) return;
    groupSegmentedControlContainer_->setHidden(false);
    if (!animated) {
        setContainerTop(navigationBarHeight());
        view()->layoutIfNeeded();
        if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
        // The bar's frame is known once it shows.
        setContainerTop(navigationBarHeight());
        view()->layoutIfNeeded();
        return;
    }
    std::weak_ptr<ZUNSegmentedViewController> weak = self<ZUNSegmentedViewController>();
    UIView::animateWithDuration(
        UINavigationControllerHideShowBarDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak] {
            if (auto me = weak.lock()) {
                me->setContainerTop(0);
                me->view()->layoutIfNeeded();
            }
        },
        [weak](bool) {
            auto me = weak.lock();
            if (!me) return;
            if (auto navigation = me->navigationController()) navigation->setNavigationBarHidden(false, true);
            UIView::animateWithDuration(UINavigationControllerHideShowBarDuration, [weak] {
                if (auto page = weak.lock()) {
                    page->setContainerTop(page->navigationBarHeight());
                    page->view()->layoutIfNeeded();
                }
            });
        });
}
