#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSearchPickSkillViewController.h"

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewModel.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

// --- ZUNKDLWSkillSearchResultsTableViewController ---

ZUNKDLWSkillSearchResultsTableViewController::ZUNKDLWSkillSearchResultsTableViewController()
    : UITableViewController(UITableViewStylePlain) {}

void ZUNKDLWSkillSearchResultsTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->setBackgroundColor(UIColor::clearColor());
    table->setRowHeight(kRowHeight);
    table->setTableFooterView(std::make_shared<UIView>());
}

void ZUNKDLWSkillSearchResultsTableViewController::setResults(SkillArray skills, MatchArray matches) {
    ZUN_ASSERT_MAIN_THREAD();
    matches.resize(skills.size());
    skillModels_ = std::move(skills);
    matchedDescs_ = std::move(matches);
    if (isViewLoaded()) tableView()->reloadData();
}

NSInteger ZUNKDLWSkillSearchResultsTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(skillModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNKDLWSkillSearchResultsTableViewController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, kCellIdentifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto& skill = skillModels_[row];
    std::optional<NSURL> url;
    if (skill->icon) url = NSURL::URLWithString(*skill->icon);
    std::weak_ptr<UITableViewCell> weakCell = cell;
    setImageWithURL(cell->imageView(), url, nullptr, 0, nullptr, bindWeak(weakCell, &UITableViewCell::setNeedsLayout));
    cell->textLabel()->setText(skill->name);
    // Every row sets its subtitle, so a reused cell never keeps another row's.
    if (const auto& match = matchedDescs_[row]) {
        cell->detailTextLabel()->setNumberOfLines(0);
        cell->detailTextLabel()->setAttributedText(match);
    } else {
        cell->detailTextLabel()->setAttributedText(nullptr);
        cell->detailTextLabel()->setText(std::nullopt);
    }
    return cell;
}

void ZUNKDLWSkillSearchResultsTableViewController::willDisplayCell(UITableView&, UITableViewCell& cell,
                                                                   NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < skillModels_.size()) cell.textLabel()->setBackgroundColor(skillModels_[row]->colorData);
}

void ZUNKDLWSkillSearchResultsTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= skillModels_.size() || !SkillPickedBlock_) return;
    auto block = SkillPickedBlock_;
    block(skillModels_[row]);
}

// --- ZUNKDLWSearchPickSkillViewController ---

std::shared_ptr<ZUNKDLWSearchPickSkillViewController> ZUNKDLWSearchPickSkillViewController::init() {
    return std::make_shared<ZUNKDLWSearchPickSkillViewController>(
        std::make_shared<ZUNKDLWSkillSearchResultsTableViewController>());
}

ZUNKDLWSearchPickSkillViewController::ZUNKDLWSearchPickSkillViewController(
    std::shared_ptr<ZUNKDLWSkillSearchResultsTableViewController> results)
    : ZUNSearchController(std::move(results)) {}

std::shared_ptr<ZUNKDLWSkillSearchResultsTableViewController> ZUNKDLWSearchPickSkillViewController::resultsController()
    const {
    return std::dynamic_pointer_cast<ZUNKDLWSkillSearchResultsTableViewController>(searchResultsController());
}

ZUNKDLWSearchPickSkillViewController::SkillArray ZUNKDLWSearchPickSkillViewController::skillModels() const {
    SkillArray skills;
    skills.reserve(skillViewModels_.size());
    for (const auto& viewModel : skillViewModels_) skills.push_back(viewModel->skillModel());
    return skills;
}

void ZUNKDLWSearchPickSkillViewController::setSkillModels(const SkillArray& skills) {
    ZUN_ASSERT_MAIN_THREAD();
    skillViewModels_.clear();
    for (const auto& skill : skills) {
        if (auto viewModel = ZUNKDLWSkillViewModel::initWithSkillModel(skill)) skillViewModels_.push_back(viewModel);
    }
    updateSearchResults();
}

void ZUNKDLWSearchPickSkillViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSearchController::viewDidLoad();
    std::weak_ptr<ZUNKDLWSearchPickSkillViewController> weakSelf = self<ZUNKDLWSearchPickSkillViewController>();
    resultsController()->setSkillPickedBlock([weakSelf](const std::shared_ptr<ZUNKDLWSkillModel>& skill) {
        auto me = weakSelf.lock();
        if (!me || !me->skillPickedBlock_) return;
        auto block = me->skillPickedBlock_;
        block(skill);
    });
    updateSearchResults();
}

void ZUNKDLWSearchPickSkillViewController::searchBarTextDidChange(const std::shared_ptr<UISearchBar>&,
                                                                  const std::string&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateSearchResults();
}

void ZUNKDLWSearchPickSkillViewController::updateSearchResults() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string text = searchBar() ? searchBar()->text() : std::string();
    SkillArray skills;
    ZUNKDLWSkillSearchResultsTableViewController::MatchArray matches;
    for (const auto& viewModel : skillViewModels_) {
        std::shared_ptr<NSAttributedString> match;
        if (!viewModel->getMatchOfSearchingText(text, &match)) continue;
        skills.push_back(viewModel->skillModel());
        matches.push_back(match);
    }
    resultsController()->setResults(std::move(skills), std::move(matches));
}
