// A discovery answer as the feed's cell manager reads it: "fields", the block
// objects they name and "articles". Properties: building the feed from any
// JSON returns; the blocks are numbered 1 … n in their order, each named in
// "fields" with an object of its own; the articles come right after them, and
// the collection view shows the banner's section, the blocks and the articles.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

namespace {

constexpr const char* kEmpty = "FuzzEmpty";

// The collection view's questions, answered by the cell manager the way the
// discovery page forwards them.
class FeedDataSource : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::shared_ptr<ZUNDiscoveryCellManager> manager;

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return manager->numberOfSections(); }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override {
        return section == 0 ? 0 : manager->numberOfItemsInSection(section);
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 NSIndexPath indexPath) override {
        auto cell = manager->cellForItemAtIndexPath(indexPath);
        return cell ? cell : view.dequeueReusableCellWithReuseIdentifier(kEmpty, indexPath);
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& view,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override {
        auto supplementary = manager->viewForSupplementaryElementOfKind(kind, indexPath);
        return supplementary ? supplementary : view.dequeueReusableSupplementaryViewOfKind(kind, kind, indexPath);
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override {
        return manager->sizeForItemAtIndexPath(indexPath);
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        return manager->referenceSizeForHeaderInSection(section);
    }
    std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override {
        return manager->referenceSizeForFooterInSection(section);
    }
};

// The blocks' factory, with a block of the base kind for a known name whose
// kind is not there.
std::shared_ptr<ZUNDiscoverySectionManager> fuzzSection(const std::string& name,
                                                        const std::shared_ptr<UICollectionView>& collectionView,
                                                        const std::shared_ptr<UIViewController>& viewController) {
    if (auto manager = ZUNDiscoverySectionManager::managerForSectionWithName(name, collectionView, viewController))
        return manager;
    static const std::set<std::string> known{"gift",     "video",     "activity",      "expert",
                                             "treasure", "encounter", "present-flower"};
    if (!known.count(name)) return nullptr;
    auto manager = ZUNDiscoverySectionManager::create();
    manager->name = name;
    manager->collectionView = collectionView;
    manager->viewController = viewController;
    return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto view = [] {
        PlatformClock::useManualClock();
        NSRunLoop::mainRunLoop();
        std::string root = (std::filesystem::temp_directory_path() / "zun-fuzz-XXXXXX").string();
        if (mkdtemp(root.data())) PlatformSandbox::setRoot(std::filesystem::path(root) / "device");
        auto collectionView = std::make_shared<UICollectionView>(CGRectMake(0, 0, 375, 667),
                                                                 std::make_shared<UICollectionViewFlowLayout>());
        collectionView->registerClass<UICollectionViewCell>(kEmpty);
        for (const char* kind : {UICollectionElementKindSectionHeader, UICollectionElementKindSectionFooter})
            collectionView->registerClass<UICollectionReusableView>(kind, kind);
        return collectionView;
    }();
    static const auto source = std::make_shared<FeedDataSource>();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    auto manager = ZUNDiscoveryCellManager::initWithCollectionView(view, *json, nullptr, fuzzSection);
    source->manager = manager;
    view->setDataSource(source);
    view->setDelegate(source);

    std::set<std::string> listed;
    if (json->is_object() && json->contains("fields") && (*json)["fields"].is_array()) {
        for (const auto& field : (*json)["fields"]) {
            if (field.is_string() && (*json).contains(field.get<std::string>()))
                listed.insert(field.get<std::string>());
        }
    }
    const auto& sections = manager->sections();
    for (std::size_t k = 0; k < sections.size(); ++k) {
        ZUN_FUZZ_CHECK(sections[k]->baseSection == static_cast<NSInteger>(k) + 1);
        ZUN_FUZZ_CHECK(listed.count(sections[k]->name) == 1);
        ZUN_FUZZ_CHECK(json->at(sections[k]->name).is_object());
    }
    ZUN_FUZZ_CHECK(manager->articleSection() == static_cast<NSInteger>(sections.size()) + 1);
    view->reloadData();
    view->layoutIfNeeded();
    ZUN_FUZZ_CHECK(view->numberOfSections() == manager->numberOfSections());
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    view->reloadData();
    view->layoutIfNeeded();
    return 0;
}
