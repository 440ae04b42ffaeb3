#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseViewController.h"

class ZUNPRXESkillDBSearchDisplayController;
class ZUNPRXESkillModel;
class ZUNPRXESkillTableViewCell;
class ZUNUITableView;

// The PRXE tactic database ("战法库", entry "db_skills_g10"): every tactic
// of the game data as a card, with dropdown filters by kind ("战法"), arm
// ("兵种") and target ("目标") over a name search. A filter is offered only
// when the shown tactics differ in it; the search bar only with more than one
// tactic. Used three ways: browsing; one tactic's details (a white list of
// its id, title "战法详情"); picking (the "选择" button of a row hands its
// tactic to skillModelPickedBlock; the caller navigates).
//
// The tactic file and the innate-tactic marks are read in the background;
// the marks (isDefaultSkill, foundamental) are written on the shared records
// by that load only. No data (a missing file) is an empty list with
// "没有找到相应的战法". Main thread only.
class ZUNPRXESkillDBViewController : public ZUNPRXEDatabaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
public:
    using Skills = std::vector<std::shared_ptr<ZUNPRXESkillModel>>;
    using Predicate = std::function<bool(const std::shared_ptr<ZUNPRXESkillModel>&)>;
    static constexpr const char* kCellIdentifier = "ZUNPRXESkillTableViewCell";

    explicit ZUNPRXESkillDBViewController(bool selectionEnabled = false);
    ~ZUNPRXESkillDBViewController() override;
    static std::shared_ptr<ZUNPRXESkillDBViewController> initWithSelectionEnabled(bool selectionEnabled);

    // Setting any of the three rebuilds filters and list at once when the
    // view is loaded (else at the load).
    const std::vector<std::int64_t>& skillIdBlackList() const { return skillIdBlackList_; }
    void setSkillIdBlackList(std::vector<std::int64_t> ids);
    const std::vector<std::int64_t>& skillIdWhiteList() const { return skillIdWhiteList_; }
    void setSkillIdWhiteList(std::vector<std::int64_t> ids);
    const Predicate& skillModelBlackListPredicateBlock() const { return predicate_; }
    void setSkillModelBlackListPredicateBlock(Predicate predicate);
    std::function<void(const std::shared_ptr<ZUNPRXESkillModel>&)> skillModelPickedBlock;

    const Skills& allModels() const { return allModels_; }
    // allModels less the black list and what the predicate refuses, then
    // only the white list's ids when it has any; file order.
    Skills validModels() const;
    // validModels under the chosen filter values: the rows.
    const Skills& currentModels() const { return currentModels_; }

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    std::shared_ptr<ZUNPRXESkillDBSearchDisplayController> skillSearchDisplayController() const;

    void loadData() override;
    void updateRemoteParamManager() override;
    void updateCurrentData() override;
    void setupCell(ZUNPRXESkillTableViewCell& cell, const std::shared_ptr<ZUNPRXESkillModel>& skill);
    CGFloat heightForModel(const std::shared_ptr<ZUNPRXESkillModel>& skill);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;

protected:
    UIScrollView* databaseList() const override;

private:
    std::vector<std::int64_t> skillIdBlackList_;
    std::vector<std::int64_t> skillIdWhiteList_;
    Predicate predicate_;
    Skills allModels_;
    Skills currentModels_;
    // Row heights by record, until the next load.
    std::map<const ZUNPRXESkillModel*, CGFloat> heightCache_;
    std::shared_ptr<ZUNUITableView> tableView_;
};

// The tactic database's name search: the database's valid tactics (the
// filters do not apply) whose name contains the text in any letter case,
// earlier matches first, as tactic rows. Main thread only.
class ZUNPRXESkillDBSearchDisplayController : public ZUNPRXEDatabaseNameSearch<ZUNPRXESkillDBViewController> {
    struct PassKey {};

public:
    ZUNPRXESkillDBSearchDisplayController(PassKey, std::shared_ptr<UISearchBar> searchBar,
                                          const std::shared_ptr<ZUNPRXESkillDBViewController>& owner);
    static std::shared_ptr<ZUNPRXESkillDBSearchDisplayController> initWithSearchBar(
        std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNPRXESkillDBViewController>& owner);

    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& searchString) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
};
