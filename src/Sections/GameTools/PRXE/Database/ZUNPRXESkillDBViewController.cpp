/*
 * Loads the tactics, marks them, and shows those that pass the page's lists, predicate and chosen
 * filters in a table with a name search. Data flows one way: loadData fills allModels_,
 * validModels narrows it, updateRemoteParamManager derives the filter choices from that, and
 * updateCurrentData applies the chosen values to give currentModels_, which the table reads. The
 * search controller keeps its own results but borrows the page's setupCell and heightForModel, so
 * both tables draw and measure a tactic alike. File reading and marking run on a background queue;
 * the page's state is touched on the main thread.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"

#include <algorithm>
#include <set>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillTableViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

namespace {

using PRXESkills = ZUNPRXESkillDBViewController::Skills;
using PRXESkillField = std::optional<std::string> ZUNPRXESkillModel::*;

// A linear scan that runs for each tactic on each validModels call, so the cost grows with the
// length of the lists.
bool prxeSkillListed(const std::vector<std::int64_t>& ids, std::int64_t identifier) {
    return std::find(ids.begin(), ids.end(), identifier) != ids.end();
}

// The distinct present values of a field, in the order they first occur.
std::vector<std::string> prxeDistinctSkillValues(const PRXESkills& skills, PRXESkillField field) {
    std::vector<std::string> values;
    std::set<std::string> seen;
    for (const auto& skill : skills) {
        const auto& value = (*skill).*field;
        // insert reports false in second for a value already seen, so the fields A, none, B, A
        // give A, B.
        if (value && seen.insert(*value).second) values.push_back(*value);
    }
    return values;
}

void prxeSortPlain(std::vector<std::string>& values) {
    std::sort(values.begin(), values.end(),
              [](const std::string& a, const std::string& b) { return compare(a, b) == NSOrderedAscending; });
}

// The tactic file with both innate-tactic marks set (off the main thread).
PRXESkills prxeLoadMarkedSkills(const ZUNPRXEGeneralModel::Skills& innate) {
    // A missing tactic file, or one without a skills list, leaves this empty, and the page then
    // shows its empty label.
    PRXESkills skills;
    if (auto file = ZUNPRXESkillDBModel::currentModel(); file && file->skills) skills = *file->skills;
    std::set<std::int64_t> innateIds;
    for (const auto& skill : innate)
        if (skill) innateIds.insert(skill->identifier);
    // A tactic is fundamental when at least one general in the generals file has it as
    // methodDetail. Without that file the set stays empty and no tactic gets the mark.
    std::set<std::int64_t> fundamentalIds;
    if (auto generals = ZUNPRXEGeneralDBModel::currentModel(); generals && generals->heroes) {
        for (const auto& general : *generals->heroes)
            if (general && general->methodDetail) fundamentalIds.insert(general->methodDetail->identifier);
    }
    // Both marks are written for every tactic, false included, so a mark left from an earlier load
    // cannot survive on a model that is used again.
    for (const auto& skill : skills) {
        skill->setIsDefaultSkill(innateIds.count(skill->identifier) > 0);
        skill->setFoundamental(fundamentalIds.count(skill->identifier) > 0);
    }
    return skills;
}

}  // namespace

ZUNPRXESkillDBViewController::ZUNPRXESkillDBViewController(bool selectionEnabled)
    : ZUNPRXEDatabaseViewController(selectionEnabled, "战法库") {}

ZUNPRXESkillDBViewController::~ZUNPRXESkillDBViewController() {
    // The table exists only once the view has loaded. It is shared and may outlive the page, so it
    // is detached here to keep it from calling a destroyed data source or delegate.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

std::shared_ptr<ZUNPRXESkillDBViewController> ZUNPRXESkillDBViewController::initWithSelectionEnabled(
    bool selectionEnabled) {
    return std::make_shared<ZUNPRXESkillDBViewController>(selectionEnabled);
}

// The list is replaced, not extended, and an empty one bars nothing. The same holds for the
// setters below: store first, then reload, since the reload reads the new value through
// validModels.
void ZUNPRXESkillDBViewController::setSkillIdBlackList(std::vector<std::int64_t> ids) {
    ZUN_ASSERT_MAIN_THREAD();
    skillIdBlackList_ = std::move(ids);
    reloadWhenLoaded();
}

void ZUNPRXESkillDBViewController::setSkillIdWhiteList(std::vector<std::int64_t> ids) {
    ZUN_ASSERT_MAIN_THREAD();
    skillIdWhiteList_ = std::move(ids);
    reloadWhenLoaded();
}

void ZUNPRXESkillDBViewController::setSkillModelBlackListPredicateBlock(Predicate predicate) {
    ZUN_ASSERT_MAIN_THREAD();
    predicate_ = std::move(predicate);
    reloadWhenLoaded();
}

// A tactic must pass all three tests, and the black list wins over the white list: with 1 barred
// and 1 and 2 on the white list, only 2 remains. File order is kept.
ZUNPRXESkillDBViewController::Skills ZUNPRXESkillDBViewController::validModels() const {
    ZUN_ASSERT_MAIN_THREAD();
    Skills valid;
    for (const auto& skill : allModels_) {
        if (prxeSkillListed(skillIdBlackList_, skill->identifier)) continue;
        // Despite the setter's name, the predicate returns true for the tactics to keep. An unset
        // predicate keeps all.
        if (predicate_ && !predicate_(skill)) continue;
        // An empty white list means no restriction, not that nothing is allowed.
        if (!skillIdWhiteList_.empty() && !prxeSkillListed(skillIdWhiteList_, skill->identifier)) continue;
        valid.push_back(skill);
    }
    return valid;
}

void ZUNPRXESkillDBViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    auto self = this->self<ZUNPRXESkillDBViewController>();

    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(UIColor::clearColor());
    // Rows do not react to taps; picking goes through the button block that setupCell installs.
    tableView_->setAllowsSelection(false);
    // updateCurrentData scrolls back to this top inset, so the first row rests below it rather
    // than at the table's upper edge.
    tableView_->setContentInset(UIEdgeInsets{css->groupSegmentedControlHeight(), 0, 0, 0});
    tableView_->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    // An empty footer keeps a plain table from drawing separator lines for the unused rows below
    // the last tactic.
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    // Must precede the first reload, because cellForRowAtIndexPath only dequeues by this
    // identifier and never creates a cell itself.
    tableView_->registerClass<ZUNPRXESkillTableViewCell>(kCellIdentifier);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    installDatabaseViews("没有找到相应的战法", [self](std::shared_ptr<UISearchBar> searchBar) {
        return std::static_pointer_cast<ZUNPRXEDatabaseSearchDisplayController>(
            ZUNPRXESkillDBSearchDisplayController::initWithSearchBar(std::move(searchBar), self));
    });
}

std::shared_ptr<ZUNPRXESkillDBSearchDisplayController> ZUNPRXESkillDBViewController::skillSearchDisplayController()
    const {
    // The unchecked cast holds because the factory passed to installDatabaseViews in viewDidLoad
    // creates exactly this type.
    return std::static_pointer_cast<ZUNPRXESkillDBSearchDisplayController>(databaseSearch());
}

UIScrollView* ZUNPRXESkillDBViewController::databaseList() const {
    return tableView_.get();
}

// Works in three hops: the innate tactics are fetched, the files are read and marked on a global
// queue, and the result is stored on the main queue. Each hop carries only a weak reference, so a
// page closed in the meantime is not kept alive and its result is dropped.
void ZUNPRXESkillDBViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView()->show();
    std::weak_ptr<ZUNPRXESkillDBViewController> weak = self<ZUNPRXESkillDBViewController>();
    ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion([weak](std::optional<ZUNPRXEGeneralModel::Skills> innate) {
        // A failed fetch counts as no innate tactics: the list still loads, just without that
        // mark.
        auto innateSkills = innate.value_or(ZUNPRXEGeneralModel::Skills{});
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, innateSkills] {
            auto skills = prxeLoadMarkedSkills(innateSkills);
            dispatch_async(dispatch_get_main_queue(), [weak, skills = std::move(skills)]() mutable {
                auto page = weak.lock();
                if (!page) return;
                page->allModels_ = std::move(skills);
                // The cache is keyed by raw model address. Entries must go when the models are
                // replaced, as a new model could be allocated at an old address and inherit a
                // wrong height.
                page->heightCache_.clear();
                // The filters are rebuilt before the rows, since updateCurrentData reads the
                // chosen values from the filter manager.
                page->updateRemoteParamManager();
                page->updateCurrentData();
                page->loadingView()->hide();
            });
        });
    });
}

void ZUNPRXESkillDBViewController::updateRemoteParamManager() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!remoteParamsManager()) return;
    // The choices come from validModels, not currentModels_, so picking a value in one filter does
    // not remove choices from the others.
    const auto valid = validModels();
    ZUNRemoteParamItems items;

    ZUNRemoteParamChoices kinds;
    // Kinds keep the order in which they first occur in the file, while arms and targets below are
    // sorted. The suffix is in the label alone; the value stays raw for the comparison in
    // updateCurrentData.
    for (const auto& value : prxeDistinctSkillValues(valid, &ZUNPRXESkillModel::type))
        kinds.push_back(ZUNPRXEFilterChoice(value + "战法", value));
    if (auto item = ZUNPRXEFilterItem("type", "战法", std::move(kinds))) items.push_back(item);

    auto arms = prxeDistinctSkillValues(valid, &ZUNPRXESkillModel::soldierType);
    prxeSortPlain(arms);
    ZUNRemoteParamChoices armChoices;
    for (const auto& value : arms) armChoices.push_back(ZUNPRXEFilterChoice(value + "兵", value));
    if (auto item = ZUNPRXEFilterItem("soldierType", "兵种", std::move(armChoices))) items.push_back(item);

    auto targets = prxeDistinctSkillValues(valid, &ZUNPRXESkillModel::targetType);
    prxeSortPlain(targets);
    ZUNRemoteParamChoices targetChoices;
    for (const auto& value : targets) targetChoices.push_back(ZUNPRXEFilterChoice(value, value));
    if (auto item = ZUNPRXEFilterItem("targetType", "目标", std::move(targetChoices))) items.push_back(item);

    loadFilterItems(items, valid.size());
}

// Rebuilds the rows from validModels each time, so loosening a filter brings tactics back. Needs
// the table and empty label that viewDidLoad sets up.
void ZUNPRXESkillDBViewController::updateCurrentData() {
    ZUN_ASSERT_MAIN_THREAD();
    Skills current = validModels();
    // These names must match the ones given to ZUNPRXEFilterItem in updateRemoteParamManager; that
    // is how a chosen value finds its field.
    static const std::pair<const char*, PRXESkillField> kPRXESkillFilters[] = {
        {"type", &ZUNPRXESkillModel::type},
        {"soldierType", &ZUNPRXESkillModel::soldierType},
        {"targetType", &ZUNPRXESkillModel::targetType},
    };
    if (const auto& filters = remoteParamsManager()) {
        for (const auto& [name, field] : kPRXESkillFilters) {
            const auto chosen = ZUNPRXEChosenFilterValue(*filters, name);
            if (!chosen) continue;
            // Filters add up: a tactic has to match every chosen value. One without the field
            // fails as soon as that filter has a value, but stays while it has none.
            std::erase_if(current, [&chosen, field = field](const std::shared_ptr<ZUNPRXESkillModel>& skill) {
                const auto& value = (*skill).*field;
                return !value || *value != *chosen;
            });
        }
    }
    currentModels_ = std::move(current);
    emptyLabel()->setHidden(!currentModels_.empty());
    tableView_->reloadData();
    // The offset is negative because the content starts below the inset: with a top inset of 44,
    // the resting position is -44.
    tableView_->setContentOffset(CGPointMake(0, -tableView_->contentInset().top));
}

// Serves both the page's table and the search results, so a change here shows in both.
void ZUNPRXESkillDBViewController::setupCell(ZUNPRXESkillTableViewCell& cell,
                                             const std::shared_ptr<ZUNPRXESkillModel>& skill) {
    ZUN_ASSERT_MAIN_THREAD();
    cell.setData(skill, !selectionEnabled());
    // Assigned in both cases because cells are recycled: a reused cell would otherwise still hand
    // over the tactic it showed before.
    cell.pickButtonTouchedBlock = selectionEnabled()
                                      ? ZUNPRXEPickingBlock(self<ZUNPRXESkillDBViewController>(), skill,
                                                            &ZUNPRXESkillDBViewController::skillModelPickedBlock)
                                      : nullptr;
}

// Measures each tactic once and then answers from the cache, for the page and the search alike.
// The width is that of the main screen, not of the table asking. A null tactic has height 0 and is
// not cached.
CGFloat ZUNPRXESkillDBViewController::heightForModel(const std::shared_ptr<ZUNPRXESkillModel>& skill) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!skill) return 0;
    if (auto found = heightCache_.find(skill.get()); found != heightCache_.end()) return found->second;
    const CGFloat height =
        ZUNPRXESkillTableViewCell::estimatedHeight(UIScreen::mainScreen()->bounds().size.width, skill);
    heightCache_[skill.get()] = height;
    return height;
}

void ZUNPRXESkillDBViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    // Nothing to deselect when the view has no table yet.
    if (!tableView_) return;
    if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

NSInteger ZUNPRXESkillDBViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(currentModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNPRXESkillDBViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNPRXESkillTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // The cast turns a negative row into a huge number, so the single bound check below covers
    // both ends. A row out of range gets a cell that is not filled in.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (cell && row < currentModels_.size()) setupCell(*cell, currentModels_[row]);
    return cell;
}

CGFloat ZUNPRXESkillDBViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < currentModels_.size() ? heightForModel(currentModels_[row]) : 0;
}

// ---- ZUNPRXESkillDBSearchDisplayController ----

ZUNPRXESkillDBSearchDisplayController::ZUNPRXESkillDBSearchDisplayController(
    PassKey, std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXESkillDBViewController>& owner)
    : ZUNPRXEDatabaseNameSearch(std::move(searchBar), owner) {}

std::shared_ptr<ZUNPRXESkillDBSearchDisplayController> ZUNPRXESkillDBSearchDisplayController::initWithSearchBar(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXESkillDBViewController>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<ZUNPRXESkillDBSearchDisplayController>(PassKey{}, std::move(searchBar), owner);
    // Setup runs on the finished object, and the cell class is registered after it. The results
    // table is separate from the page's and needs its own registration, though both use the same
    // identifier.
    controller->setupSearchDisplay();
    controller->searchResultsTableView()->registerClass<ZUNPRXESkillTableViewCell>(
        ZUNPRXESkillDBViewController::kCellIdentifier);
    return controller;
}

bool ZUNPRXESkillDBSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchString(
    const std::shared_ptr<UISearchDisplayController>&, const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    // Drops this controller's registrations with the default notification centre before each
    // search, including a search for an empty string.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    searchValidRecords(searchString);
    // An empty string still runs the search, but the table is told not to reload.
    return !searchString.empty();
}

NSInteger ZUNPRXESkillDBSearchDisplayController::numberOfRowsInSection(UITableView&, NSInteger) {
    // An empty result reports one row, which is filled by the dummy cell. Row 0 is then past the
    // end of the results, and that is how the cell and height methods below recognise it.
    return searchResultModels_.empty() ? 1 : static_cast<NSInteger>(searchResultModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNPRXESkillDBSearchDisplayController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto page = owner();
    // Also covers a page that has been destroyed while its search is still on screen; setupCell
    // needs the page.
    if (!page || row >= searchResultModels_.size()) return dummyCell();
    auto cell = std::dynamic_pointer_cast<ZUNPRXESkillTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNPRXESkillDBViewController::kCellIdentifier));
    if (!cell) return dummyCell();
    page->setupCell(*cell, searchResultModels_[row]);
    return cell;
}

CGFloat ZUNPRXESkillDBSearchDisplayController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto page = owner();
    // The same condition as in cellForRowAtIndexPath, so a dummy cell gets the dummy height;
    // change the two together.
    if (!page || row >= searchResultModels_.size()) return kDummyRowHeight;
    return page->heightForModel(searchResultModels_[row]);
}
