#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Lists/Search/ZUNSearchController.h"
#include "Platform/UIKit/UITableViewController.h"

class NSAttributedString;
class ZUNKDLWSkillModel;
class ZUNKDLWSkillViewModel;

// The results of the skill search: one row per matching skill, in the order
// of the searched list: its icon, its name on its colour and, when the text
// was found in a paragraph, that paragraph with the text in red. Main thread
// only.
class ZUNKDLWSkillSearchResultsTableViewController : public UITableViewController {
public:
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr CGFloat kRowHeight = 60;
    using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;
    // Parallel to the skills: the matched paragraph, or null when only the
    // name matched.
    using MatchArray = std::vector<std::shared_ptr<NSAttributedString>>;
    using SkillPickedBlock = std::function<void(const std::shared_ptr<ZUNKDLWSkillModel>& skill)>;

    ZUNKDLWSkillSearchResultsTableViewController();

    const SkillArray& skillModels() const { return skillModels_; }
    const MatchArray& matchedDescs() const { return matchedDescs_; }
    // Sets both lists (of equal length) and reloads the table.
    void setResults(SkillArray skills, MatchArray matches);
    SkillPickedBlock SkillPickedBlock_;
    void setSkillPickedBlock(SkillPickedBlock block) { SkillPickedBlock_ = std::move(block); }

    void viewDidLoad() override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void willDisplayCell(UITableView& tableView, UITableViewCell& cell, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    SkillArray skillModels_;
    MatchArray matchedDescs_;
};

// The skill search: every skill whose name or a paragraph contains the typed
// text (literal, case-sensitive), searched again at every change of the
// text. The owner sets skillModels before presenting it; a picked result goes
// to skillPickedBlock. Main thread only.
class ZUNKDLWSearchPickSkillViewController : public ZUNSearchController {
public:
    using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;
    using SkillPickedBlock = std::function<void(const std::shared_ptr<ZUNKDLWSkillModel>& skill)>;

    static std::shared_ptr<ZUNKDLWSearchPickSkillViewController> init();
    explicit ZUNKDLWSearchPickSkillViewController(
        std::shared_ptr<ZUNKDLWSkillSearchResultsTableViewController> results);

    const std::vector<std::shared_ptr<ZUNKDLWSkillViewModel>>& skillViewModels() const { return skillViewModels_; }
    SkillArray skillModels() const;
    // Wraps each skill in a new view model, in order, and searches again.
    void setSkillModels(const SkillArray& skills);
    const SkillPickedBlock& skillPickedBlock() const { return skillPickedBlock_; }
    void setSkillPickedBlock(SkillPickedBlock block) { skillPickedBlock_ = std::move(block); }
    std::shared_ptr<ZUNKDLWSkillSearchResultsTableViewController> resultsController() const;

    void viewDidLoad() override;
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& text) override;
    // Runs the search with the bar's text and hands the results over.
    void updateSearchResults();

private:
    std::vector<std::shared_ptr<ZUNKDLWSkillViewModel>> skillViewModels_;
    SkillPickedBlock skillPickedBlock_;
};
