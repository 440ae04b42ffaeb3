#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"

namespace {

// A name or value inside one "name=value" pair: everything but the unreserved
// characters is escaped, so "&", "=", "%", "#", "+" and spaces cannot change
// what the query means.
std::string remoteParamsEscapedQueryPart(const std::string& text) {
    static const NSCharacterSet unreserved = NSCharacterSet::characterSetWithCharactersInString(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    return stringByAddingPercentEncodingWithAllowedCharacters(text, unreserved);
}

}  // namespace

ZUNRemoteParamsManager::ZUNRemoteParamsManager() = default;
ZUNRemoteParamsManager::~ZUNRemoteParamsManager() = default;

std::optional<ZUNRemoteParamsManager::Values> ZUNRemoteParamsManager::currentParams() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (usingStoredParameter && useStoredParameterForCategory) {
        if (!currentCategory || currentCategory->empty()) return std::nullopt;
        auto found = storedParams.find(*currentCategory);
        if (found == storedParams.end()) return std::nullopt;
        return found->second;
    }
    return actualCurrentParams();
}

ZUNRemoteParamsManager::Values ZUNRemoteParamsManager::actualCurrentParams() const {
    ZUN_ASSERT_MAIN_THREAD();
    Values values;
    for (const auto& item : params) {
        if (!item || !item->current) continue;
        values[item->name.value_or("")] = *item->current;
    }
    return values;
}

std::string ZUNRemoteParamsManager::currentParamsDescription() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::string query;
    for (const auto& item : params) {
        if (!item || !item->current || item->current->empty()) continue;
        if (!query.empty()) query += "&";
        query +=
            remoteParamsEscapedQueryPart(item->name.value_or("")) + "=" + remoteParamsEscapedQueryPart(*item->current);
    }
    return query;
}

Json ZUNRemoteParamsManager::currentParamsJSON() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto values = currentParams();
    if (!values) return nullptr;
    Json object = Json::object();
    for (const auto& [name, value] : *values) object[name] = value;
    return object;
}

NSUInteger ZUNRemoteParamsManager::currentCategoryIndex() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i] && categories[i]->value == currentCategory) return i;
    }
    return NSNotFound;
}

std::optional<std::string> ZUNRemoteParamsManager::currentCategoryDisplay() const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSUInteger index = currentCategoryIndex();
    if (index == NSNotFound) return std::nullopt;
    return categories[index]->display;
}

void ZUNRemoteParamsManager::saveCurrentParam() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!currentCategory || currentCategory->empty()) return;
    storedParams[*currentCategory] = actualCurrentParams();
}

std::shared_ptr<ZUNRemoteParamsViewController> ZUNRemoteParamsManager::paramsViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    if (paramsViewController_) return paramsViewController_;
    paramsViewController_ = std::make_shared<ZUNRemoteParamsViewController>();
    std::weak_ptr<ZUNRemoteParamsManager> weakSelf = self<ZUNRemoteParamsManager>();
    paramsViewController_->paramChangedBlock = [weakSelf](const std::shared_ptr<ZUNRemoteParamItemModel>& item) {
        auto manager = weakSelf.lock();
        if (!manager) return;
        manager->usingStoredParameter = false;
        manager->paramsViewController_->closeAllPanels();
        manager->saveCurrentParam();
        if (manager->paramsChangedBlock) manager->paramsChangedBlock(item);
    };
    return paramsViewController_;
}

std::shared_ptr<ZUNUISegmentedControl> ZUNRemoteParamsManager::makeTitleView() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    auto control = std::make_shared<ZUNUISegmentedControl>(CGRectZero);
    control->setBackgroundColor(UIColor::clearColor());
    control->setTitleTextAttributes({{NSForegroundColorAttributeName, css->sectionSegmentedTextColor()}},
                                    UIControlStateNormal);
    control->setTitleTextAttributes({{NSForegroundColorAttributeName, css->currentSectionBackgroundColor()}},
                                    UIControlStateHighlighted);
    control->setTintColor(css->currentSectionBackgroundColor());
    control->layer()->setBorderColor(css->currentSectionBackgroundColor()->CGColor());
    control->setClipsToBounds(true);
    std::weak_ptr<ZUNRemoteParamsManager> weakSelf = self<ZUNRemoteParamsManager>();
    control->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto manager = weakSelf.lock();
            auto segmented = std::dynamic_pointer_cast<UISegmentedControl>(sender);
            if (!manager || !segmented) return;
            const long index = segmented->selectedSegmentIndex();
            if (index < 0 || static_cast<size_t>(index) >= manager->categories.size()) return;
            manager->currentCategory = manager->categories[static_cast<size_t>(index)]->value;
            manager->usingStoredParameter = true;
            manager->paramsViewController()->closeAllPanels();
            if (manager->paramsChangedBlock) manager->paramsChangedBlock(nullptr);
        },
        UIControlEventValueChanged, "categoryChanged:");
    return control;
}

std::shared_ptr<UIView> ZUNRemoteParamsManager::titleView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!titleView_) titleView_ = makeTitleView();
    return categories.size() >= 2 ? titleView_ : nullptr;
}

void ZUNRemoteParamsManager::reload() {
    ZUN_ASSERT_MAIN_THREAD();
    paramsViewController()->setParams(params);
    if (!titleView()) return;
    auto& control = titleView_;
    while (control->numberOfSegments() < categories.size()) {
        control->insertSegmentWithTitle("", control->numberOfSegments(), false);
    }
    while (control->numberOfSegments() > categories.size()) {
        control->removeSegmentAtIndex(control->numberOfSegments() - 1, false);
    }
    for (size_t i = 0; i < categories.size(); ++i) {
        control->setTitle(categories[i] ? categories[i]->display.value_or("") : "", i);
    }
    const NSUInteger index = currentCategoryIndex();
    control->setSelectedSegmentIndex(index == NSNotFound ? UISegmentedControlNoSegment : static_cast<long>(index));
    auto css = ZUNStyleSheet::currentStyleSheet();
    const CGSize intrinsic = control->intrinsicContentSize();
    const CGFloat width = std::max<CGFloat>(
        std::max<CGFloat>(intrinsic.width, 0) + control->numberOfSegments() * css->topSegmentedControlTitlePadding(),
        css->topSegmentedControlMinimumWidth());
    CGRect frame = control->frame();
    frame.size = CGSizeMake(width, std::max<CGFloat>(intrinsic.height, 0));
    control->setFrame(frame);
    control->setNeedsLayout();
}

bool ZUNRemoteParamsManager::loadRankingListModel(const ZUNRankingListModel& model) {
    ZUN_ASSERT_MAIN_THREAD();
    // An absent value on the manager's side (nothing loaded yet) counts as
    // different.
    const bool same = !categories.empty() && ZUNRemoteParamChoicesEqual(categories, model.categories) &&
                      currentCategory && currentCategory == model.currentCategory && !params.empty() &&
                      JSONCoding::equal(params, model.params);
    if (same) {
        saveCurrentParam();
        return false;
    }
    categories = model.categories;
    currentCategory = model.currentCategory;
    params = model.params;
    saveCurrentParam();
    reload();
    return true;
}

bool ZUNRemoteParamsManager::loadCategorys(const ZUNRemoteParamChoices& newCategories,
                                           const std::optional<std::string>& newCurrentCategory,
                                           const ZUNRemoteParamItems& newParams) {
    ZUN_ASSERT_MAIN_THREAD();
    useStoredParameterForCategory = false;
    categories = ZUNCopyRemoteParamChoices(newCategories);
    currentCategory = newCurrentCategory;
    params = ZUNCopyRemoteParamItems(newParams);
    saveCurrentParam();
    reload();
    return true;
}
