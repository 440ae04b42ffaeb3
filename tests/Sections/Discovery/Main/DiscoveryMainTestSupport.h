#pragma once
// Test doubles of the discovery feed's cell manager tests: a block kind that
// shows one item per element of its data, a factory of it for every name the
// feed knows, and a screen in a window that forwards its collection view's
// questions to a cell manager, as the discovery page does.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

// Items: the elements of "items", "users" or "board" of its data; refuses
// data that carries "refuse".
class DiscoveryTestSection : public ZUNDiscoverySectionManager {
public:
    static constexpr CGFloat kItemHeight = 44;

    static Json block(int items) {
        Json list = Json::array();
        for (int i = 0; i < items; ++i) list.push_back({{"title", "item " + std::to_string(i)}});
        return {{"title", "block"}, {"items", list}};
    }

    static ZUNDiscoveryCellManager::SectionFactory factory() {
        return
            [](const std::string& name, const std::shared_ptr<UICollectionView>& collectionView,
               const std::shared_ptr<UIViewController>& viewController) -> std::shared_ptr<ZUNDiscoverySectionManager> {
                static const std::set<std::string> known{"gift",     "video",     "activity",      "expert",
                                                         "treasure", "encounter", "present-flower"};
                if (!known.count(name)) return nullptr;
                auto manager = ZUNDiscoverySectionManager::create<DiscoveryTestSection>();
                manager->name = name;
                manager->collectionView = collectionView;
                manager->viewController = viewController;
                manager->seeMoreTitle = "查看全部";
                return manager;
            };
    }

    bool rawDataValid(const Json& rawData) override { return !rawData.contains("refuse"); }
    NSInteger numberOfItems() const override {
        for (const char* key : {"items", "users", "board"}) {
            const Json& data = rawData();
            if (data.is_object() && data.contains(key) && data[key].is_array())
                return static_cast<NSInteger>(data[key].size());
        }
        return 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 NSIndexPath indexPath) override {
        return view.dequeueReusableCellWithReuseIdentifier(ZUNDiscoverySectionManagerDummyCellIndentifier, indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) override {
        return CGSizeMake(UIScreen::mainScreen()->bounds().size.width, kItemHeight);
    }
};

// The screen of a cell manager: data source and delegate of its collection
// view, in a key window.
class DiscoveryTestHost : public UIViewController,
                          public UICollectionViewDataSource,
                          public ZUNSeperatorLinedCollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<DiscoveryTestHost> make() {
        auto host = std::make_shared<DiscoveryTestHost>();
        const CGRect bounds = UIScreen::mainScreen()->bounds();
        host->window = std::make_shared<UIWindow>(bounds);
        host->window->setRootViewController(host);
        host->window->makeKeyAndVisible();
        host->collectionView =
            std::make_shared<UICollectionView>(bounds, std::make_shared<ZUNSeperatorLinedCollectionViewLayout>());
        host->collectionView->setDataSource(host);
        host->collectionView->setDelegate(host);
        host->registerFallbacks();
        host->view()->addSubview(host->collectionView);
        return host;
    }
    const std::shared_ptr<ZUNDiscoveryCellManager>& install(std::shared_ptr<ZUNDiscoveryCellManager> manager) {
        cellManager = std::move(manager);
        collectionView->reloadData();
        collectionView->layoutIfNeeded();
        return cellManager;
    }

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override {
        return cellManager ? cellManager->numberOfSections() : 0;
    }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override {
        return cellManager ? cellManager->numberOfItemsInSection(section) : 0;
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 NSIndexPath indexPath) override {
        auto cell = cellManager ? cellManager->cellForItemAtIndexPath(indexPath) : nullptr;
        return cell ? cell : view.dequeueReusableCellWithReuseIdentifier(kEmpty, indexPath);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override {
        auto supplementary = cellManager ? cellManager->viewForSupplementaryElementOfKind(kind, indexPath) : nullptr;
        return supplementary ? supplementary : view.dequeueReusableSupplementaryViewOfKind(kind, kind, indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return cellManager->sizeForItemAtIndexPath(indexPath);
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        return cellManager->referenceSizeForHeaderInSection(section);
    }
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        return cellManager->referenceSizeForFooterInSection(section);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionView> collectionView;
    std::shared_ptr<ZUNDiscoveryCellManager> cellManager;

    static constexpr const char* kEmpty = "DiscoveryTestHostEmptyCell";

private:
    void registerFallbacks() {
        collectionView->registerClass<UICollectionViewCell>(kEmpty);
        for (const char* kind : {UICollectionElementKindSectionHeader, UICollectionElementKindSectionFooter})
            collectionView->registerClass<UICollectionReusableView>(kind, kind);
    }
};

inline std::vector<std::string> discoveryFeedSectionNames(const ZUNDiscoveryCellManager& manager) {
    std::vector<std::string> names;
    for (const auto& section : manager.sections()) names.push_back(section->name);
    return names;
}

// The block at position k has baseSection k + 1.
inline bool discoveryFeedNumberedInOrder(const ZUNDiscoveryCellManager& manager) {
    for (std::size_t k = 0; k < manager.sections().size(); ++k) {
        if (manager.sections()[k]->baseSection != static_cast<NSInteger>(k) + 1) return false;
    }
    return true;
}
