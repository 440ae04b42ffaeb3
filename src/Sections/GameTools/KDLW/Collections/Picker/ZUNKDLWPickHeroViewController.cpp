#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"

#include <algorithm>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWPickHeroDropdownMenu.h"
#include "Sections/GameTools/KDLW/Heroes/Pickers/ZUNKDLWSearchPickHeroViewController.h"

namespace {

const char* const kAllTitle = "全部";
const char* const kByPrefix = "按";

// The menu titles of a dimension: its labels, the first "全部" carrying the
// dimension's name less a leading "按".
std::vector<std::string> menuTitlesForIdentifier(const ZUNKDLWKeyValueIdentifier& identifier) {
    std::string name = identifier.name.value_or("");
    if (name.rfind(kByPrefix, 0) == 0) name.erase(0, std::char_traits<char>::length(kByPrefix));
    std::vector<std::string> titles = identifier.displayValues;
    auto all = std::find(titles.begin(), titles.end(), kAllTitle);
    if (all != titles.end()) *all = std::string(kAllTitle) + name;
    return titles;
}

template <class F>
void withoutLayerAnimation(F&& changes) {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    changes();
    CATransaction::commit();
}

}  // namespace

ZUNKDLWPickHeroViewController::ZUNKDLWPickHeroViewController() = default;

ZUNKDLWPickHeroViewController::~ZUNKDLWPickHeroViewController() {
    // Menus left open go with the picker.
    for (auto& menu : menus_) {
        if (menu && menu->isOpen()) menu->close();
    }
}

void ZUNKDLWPickHeroViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    std::weak_ptr<ZUNKDLWPickHeroViewController> weak = self<ZUNKDLWPickHeroViewController>();
    setTitle(std::string("选择武将"));
    navigationItem()->setLeftBarButtonItem(
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, weak,
                                       bindWeak(weak, &ZUNKDLWPickHeroViewController::touchCancelBarButtonItem)));

    heroCollectionViewController_ = createCenterCollectionViewController();
    addChildViewController(heroCollectionViewController_);
    auto gridView = heroCollectionViewController_->view();
    gridView->setFrame(root->bounds());
    gridView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(gridView);
    heroCollectionViewController_->didMoveToParentViewController(self<UIViewController>());
    const CGFloat top = css->lengthOfNavigationBarHeight() + css->groupSegmentedControlHeight();
    auto grid = heroCollectionViewController_->collectionView();
    grid->setContentInset(UIEdgeInsetsMake(top, 0, 0, 0));
    grid->setScrollIndicatorInsets(UIEdgeInsetsMake(top, 0, 0, 0));
    heroCollectionViewController_->setHeroSelectedBlock(
        bindWeak(weak, &ZUNKDLWPickHeroViewController::heroViewModelPicked));

    buttonContainer_ = std::make_shared<UIView>(CGRectMake(
        0, css->lengthOfNavigationBarHeight(), root->bounds().size.width, css->groupSegmentedControlHeight()));
    buttonContainer_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    buttonContainer_->setBackgroundColor(UIColor::clearColor());
    root->addSubview(buttonContainer_);
    zun_createBlurryBackgroundView(buttonContainer_, UIBlurEffectStyle::Light);

    buttonBottomLineLayer_ = CALayer::layer();
    buttonBottomLineLayer_->setBackgroundColor(css->colorOfSeperatorOnLightBackground()->CGColor());
    buttonContainer_->layer()->addSublayer(buttonBottomLineLayer_);

    currentOpenMenu_ = kNoOpenMenu;
    rebuildButtons();
    updateCurrentHeroModel();
    setAutomaticallyAdjustsScrollViewInsets(false);
}

std::shared_ptr<ZUNKDLWHeroCollectionViewController>
ZUNKDLWPickHeroViewController::createCenterCollectionViewController() {
    return ZUNKDLWHeroCollectionViewController::initWithCollectionViewLayout(
        std::make_shared<UICollectionViewFlowLayout>());
}

void ZUNKDLWPickHeroViewController::setHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    heroModels_ = std::move(heroModels);
    if (isViewLoaded()) updateCurrentHeroModel();
}

void ZUNKDLWPickHeroViewController::setIdentifiers(Identifiers identifiers) {
    ZUN_ASSERT_MAIN_THREAD();
    identifiers_ = std::move(identifiers);
    if (!isViewLoaded()) return;
    rebuildButtons();
    updateCurrentHeroModel();
}

ZUNKDLWHeroModels ZUNKDLWPickHeroViewController::currentHeroModels() const {
    return heroCollectionViewController_ ? heroCollectionViewController_->heroModels() : ZUNKDLWHeroModels{};
}

void ZUNKDLWPickHeroViewController::setCurrentHeroModels(ZUNKDLWHeroModels heroModels) {
    if (heroCollectionViewController_) heroCollectionViewController_->setHeroModels(std::move(heroModels));
}

void ZUNKDLWPickHeroViewController::updateCurrentHeroModel() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNKDLWHeroModels current = heroModels_;
    for (const auto& identifier : identifiers_) {
        if (identifier) current = identifier->selectFrom(current);
    }
    setCurrentHeroModels(std::move(current));
}

void ZUNKDLWPickHeroViewController::heroViewModelPicked(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    if (pickedBlock) pickedBlock(heroModel);
}

void ZUNKDLWPickHeroViewController::rebuildButtons() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    for (auto& button : buttons_) button->removeFromSuperview();
    for (auto& layer : seperatorLayers_) layer->removeFromSuperlayer();
    for (auto& menu : menus_) {
        if (menu->isOpen()) menu->close();
    }
    buttons_.clear();
    seperatorLayers_.clear();
    menus_.clear();
    currentOpenMenu_ = kNoOpenMenu;

    const bool blurry = PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending;
    auto background = css->colorOfSecondLevelNavigationBackground();
    auto selectedBackground = css->colorOfSelectedSecondLevelNavigationBackground();
    if (blurry) {
        background = background->colorWithAlphaComponent(css->valueOfBlurryBackgroundAlpha());
        selectedBackground = selectedBackground->colorWithAlphaComponent(css->valueOfBlurryBackgroundAlpha());
    }
    std::weak_ptr<ZUNKDLWPickHeroViewController> weak = self<ZUNKDLWPickHeroViewController>();
    withoutLayerAnimation([&] {
        for (std::size_t i = 0; i < identifiers_.size(); ++i) {
            const auto& identifier = identifiers_[i];
            auto button = std::make_shared<ZUNDropdownButton>(CGRectZero);
            button->setTitle(identifier && !identifier->displayValues.empty()
                                 ? std::optional<std::string>(identifier->displayValues.front())
                                 : std::nullopt,
                             UIControlStateNormal);
            button->titleLabel()->setFont(css->fontOfH4());
            button->setTitleColor(css->colorOfDarkText(), UIControlStateNormal);
            button->setTitleColor(css->colorOfDarkerText(), UIControlStateSelected);
            applyBackgroundColor(*button, background, selectedBackground,
                                 css->colorOfHighlightedMaskOnLightBackground());
            button->setDirection(2);
            button->addTarget(nullptr, bindWeak(weak, &ZUNKDLWPickHeroViewController::touchDropdownButton, i),
                              UIControlEventTouchUpInside, "touchDropdownButton:");
            buttons_.push_back(button);
            menus_.push_back(createMenuForIdentifier(i));
            if (i > 0) {
                auto separator = CALayer::layer();
                separator->setBackgroundColor(css->colorOfSeperatorOnLightBackground()->CGColor());
                buttonContainer_->layer()->addSublayer(separator);
                seperatorLayers_.push_back(separator);
            }
            buttonContainer_->addSubview(button);
        }
    });
    updateButtons();
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

std::shared_ptr<ZUNKDLWPickHeroDropdownMenu> ZUNKDLWPickHeroViewController::createMenuForIdentifier(std::size_t index) {
    const auto& identifier = identifiers_[index];
    auto menu = ZUNKDLWPickHeroDropdownMenu::initWithTitles(menuTitlesForIdentifier(*identifier));
    // The chosen item acts at once, while the menu starts closing.
    menu->waitsForAnimationCompletion = false;
    if (identifier->key == "color") {
        for (std::size_t k = 1; k < identifier->displayValues.size() && k < identifier->displayColors.size(); ++k) {
            if (auto item =
                    std::dynamic_pointer_cast<ZUNKDLWPickHeroMenuItem>(menu->menuItemAtIndex(static_cast<long>(k))))
                item->setHintColor(identifier->displayColors[k]);
        }
    }
    menu->setSelectedIndex(identifier->currentIndexOfSection());
    std::weak_ptr<ZUNKDLWPickHeroViewController> weak = self<ZUNKDLWPickHeroViewController>();
    std::weak_ptr<ZUNKDLWPickHeroDropdownMenu> weakMenu = menu;
    menu->closePreparationBlock = [weak, index] {
        auto strong = weak.lock();
        if (!strong) return;
        if (strong->currentOpenMenu_ == index) strong->currentOpenMenu_ = kNoOpenMenu;
        strong->updateButtons();
    };
    std::weak_ptr<ZUNKDLWKeyValueIdentifier> weakIdentifier = identifier;
    menu->setMenuItemCheckedBlock([weak, weakMenu, weakIdentifier] {
        auto strong = weak.lock();
        auto checked = weakMenu.lock();
        auto dimension = weakIdentifier.lock();
        if (!strong || !checked || !dimension) return;
        dimension->setCurrentIndexOfSection(checked->selectedIndex());
        strong->updateCurrentHeroModel();
        strong->currentOpenMenu_ = kNoOpenMenu;
        strong->updateButtons();
    });
    return menu;
}

void ZUNKDLWPickHeroViewController::touchDropdownButton(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= menus_.size()) return;
    const bool animating = std::any_of(menus_.begin(), menus_.end(), [](const auto& m) { return m->isAnimating(); });
    if (animating) return;
    if (menus_[index]->isOpen())
        closeMenu(index);
    else
        openMenu(index);
    updateButtons();
}

void ZUNKDLWPickHeroViewController::openMenu(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= menus_.size()) return;
    currentOpenMenu_ = index;
    auto menu = menus_[index];
    if (menu->isOpen()) return;
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        if (i != index) closeMenu(i);
    }
    // Closing another menu cleared the mark of the one being opened only if
    // it was that one; keep it set.
    currentOpenMenu_ = index;
    auto root = view();
    const CGRect bar = buttonContainer_->convertRect(buttonContainer_->bounds(), root);
    const CGFloat barBottom = CGRectGetMaxY(bar);
    menu->showFromRect(
        CGRectMake(0, barBottom, root->bounds().size.width, root->bounds().size.height - bar.size.height), root);
}

void ZUNKDLWPickHeroViewController::closeMenu(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= menus_.size()) return;
    if (index == currentOpenMenu_) currentOpenMenu_ = kNoOpenMenu;
    auto menu = menus_[index];
    if (menu->isOpen()) menu->close(nullptr);
    updateButtons();
}

void ZUNKDLWPickHeroViewController::updateButtons() {
    const bool anyOpen = currentOpenMenu_ != kNoOpenMenu;
    for (std::size_t i = 0; i < buttons_.size() && i < menus_.size(); ++i) {
        const auto& identifier = identifiers_[i];
        const long current = identifier ? identifier->currentIndexOfSection() : -1;
        const auto& titles = menus_[i]->titles();
        std::optional<std::string> title;
        if (current >= 0 && static_cast<std::size_t>(current) < titles.size())
            title = titles[static_cast<std::size_t>(current)];
        buttons_[i]->setTitle(title, UIControlStateNormal);
        const bool open = currentOpenMenu_ == i;
        buttons_[i]->setDirection(open ? 0 : 2, true);
        buttons_[i]->setSelected(open);
    }
    withoutLayerAnimation([&] {
        if (buttonBottomLineLayer_) buttonBottomLineLayer_->setHidden(anyOpen);
        for (auto& layer : seperatorLayers_) layer->setHidden(anyOpen);
    });
}

void ZUNKDLWPickHeroViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!buttonContainer_) return;
    const CGRect bar = buttonContainer_->bounds();
    const std::size_t count = buttons_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CGFloat width = bar.size.width / static_cast<CGFloat>(count);
        buttons_[i]->setFrame(CGRectMake(width * static_cast<CGFloat>(i), 0, width, bar.size.height));
    }
    layoutBarLayers();
}

void ZUNKDLWPickHeroViewController::layoutBarLayers() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat hairline = css->lengthOf1px();
    const CGRect bar = buttonContainer_->bounds();
    withoutLayerAnimation([&] {
        for (std::size_t i = 0; i < seperatorLayers_.size() && i + 1 < buttons_.size(); ++i) {
            const CGFloat left = CGRectGetMaxX(buttons_[i]->frame());
            const CGFloat right = CGRectGetMinX(buttons_[i + 1]->frame());
            seperatorLayers_[i]->setFrame(
                CGRectMake((left + right) / 2, 8, hairline, std::max<CGFloat>(bar.size.height - 16, 0)));
        }
        buttonBottomLineLayer_->setFrame(CGRectMake(0, bar.size.height - hairline, bar.size.width, hairline));
    });
}

void ZUNKDLWPickHeroViewController::touchCancelBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    goBack();
}

void ZUNKDLWPickHeroViewController::touchSearchBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    auto search = ZUNKDLWSearchPickHeroViewController::create();
    if (!search) return;
    search->setHeroModels(heroModels_);
    std::weak_ptr<ZUNKDLWPickHeroViewController> weak = self<ZUNKDLWPickHeroViewController>();
    std::weak_ptr<ZUNKDLWSearchPickHeroViewController> weakSearch = search;
    search->setHeroPickedBlock([weak, weakSearch](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->dismissViewControllerAnimated(
            true, bindWeak(weak, &ZUNKDLWPickHeroViewController::heroViewModelPicked, hero));
    });
    search->presentedByViewController(self<UIViewController>(), false);
}
