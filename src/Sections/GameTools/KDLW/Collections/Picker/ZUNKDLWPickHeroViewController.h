#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroCollectionViewController.h"

class CALayer;
class UIView;
class ZUNDropdownButton;
class ZUNKDLWKeyValueIdentifier;
class ZUNKDLWPickHeroDropdownMenu;

// The screen on which the user picks one KDLW hero: a grid of the heroes it
// is given under a bar of dropdown filters, one per filter dimension; the
// grid shows heroModels narrowed by every dimension's current value ("and").
// A tapped hero goes to pickedBlock; the picker does not close itself.
//
// heroModels and identifiers may be set before the view loads (they take
// effect when it loads) or after (the screen is brought up to date at once).
// The picker works on the identifiers it is given: callers pass their own
// copies (ZUNKDLWHeroModel::classifiers()). Main thread only.
class ZUNKDLWPickHeroViewController : public ZUNUIViewController {
public:
    static constexpr std::size_t kNoOpenMenu = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    using Identifiers = std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>>;

    ZUNKDLWPickHeroViewController();
    ~ZUNKDLWPickHeroViewController() override;

    const std::shared_ptr<UIView>& buttonContainer() const { return buttonContainer_; }
    const std::vector<std::shared_ptr<ZUNDropdownButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<ZUNKDLWPickHeroDropdownMenu>>& menus() const { return menus_; }
    const std::vector<std::shared_ptr<CALayer>>& seperatorLayers() const { return seperatorLayers_; }
    const std::shared_ptr<CALayer>& buttonBottomLineLayer() const { return buttonBottomLineLayer_; }
    const std::shared_ptr<ZUNKDLWHeroCollectionViewController>& heroCollectionViewController() const {
        return heroCollectionViewController_;
    }
    // The index of the open menu, kNoOpenMenu when none is.
    std::size_t currentOpenMenu() const { return currentOpenMenu_; }

    const ZUNKDLWHeroModels& heroModels() const { return heroModels_; }
    void setHeroModels(ZUNKDLWHeroModels heroModels);
    const Identifiers& identifiers() const { return identifiers_; }
    void setIdentifiers(Identifiers identifiers);

    std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> pickedBlock;
    void setPickedBlock(std::function<void(const std::shared_ptr<ZUNKDLWHeroModel>&)> block) {
        pickedBlock = std::move(block);
    }

    // What the grid shows.
    ZUNKDLWHeroModels currentHeroModels() const;
    virtual void setCurrentHeroModels(ZUNKDLWHeroModels heroModels);

    // Every pick goes through here: runs pickedBlock when set.
    virtual void heroViewModelPicked(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel);
    // The grid controller (a plain hero grid over a new flow layout);
    // subclasses return a grid of their own.
    virtual std::shared_ptr<ZUNKDLWHeroCollectionViewController> createCenterCollectionViewController();
    // Runs every identifier's selectFrom: over heroModels and shows the result.
    void updateCurrentHeroModel();

    // A filter button was tapped (nothing while any menu animates).
    void touchDropdownButton(std::size_t index);
    void openMenu(std::size_t index);
    void closeMenu(std::size_t index);
    // Title, arrow and selected state of each button; separators and the
    // bottom line hidden while a menu is open.
    void updateButtons();

    // "取消": goBack.
    void touchCancelBarButtonItem();
    // Presents the search over all heroModels; its pick dismisses it and,
    // once dismissed, goes to heroViewModelPicked.
    void touchSearchBarButtonItem();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void rebuildButtons();
    std::shared_ptr<ZUNKDLWPickHeroDropdownMenu> createMenuForIdentifier(std::size_t index);
    void layoutBarLayers();

    std::shared_ptr<UIView> buttonContainer_;
    std::vector<std::shared_ptr<ZUNDropdownButton>> buttons_;
    std::vector<std::shared_ptr<ZUNKDLWPickHeroDropdownMenu>> menus_;
    std::vector<std::shared_ptr<CALayer>> seperatorLayers_;
    std::shared_ptr<CALayer> buttonBottomLineLayer_;
    std::shared_ptr<ZUNKDLWHeroCollectionViewController> heroCollectionViewController_;
    std::size_t currentOpenMenu_ = kNoOpenMenu;
    ZUNKDLWHeroModels heroModels_;
    Identifiers identifiers_;
};
