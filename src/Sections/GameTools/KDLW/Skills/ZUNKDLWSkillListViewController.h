#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/SegmentedViewController/ZUNSegmentedViewController.h"

class ZUNKDLWKeyValueIdentifier;
class ZUNKDLWSkillModel;
class ZUNKDLWSkillTableViewController;

// The KDLW skill database ("技能数据库"): every skill, filtered by the skill
// classifiers of the database: a segment per filter dimension, a tab per
// value, and under the chosen value a table of the skills it selects. Each
// table is made and filled the first time its tab shows and kept for the
// life of the screen. While the skills load, and while a table fills, a
// placeholder covers the content; a value that selects no skill shows the
// placeholder's empty look; a failed load shows its failed look, whose tap
// loads again. The search button of the navigation bar searches all
// skills by name and description. Main thread only.
class ZUNKDLWSkillListViewController : public ZUNSegmentedViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kTitle = "技能数据库";
    using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;
    using ClassifierArray = std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>>;

    ZUNKDLWSkillListViewController();
    ~ZUNKDLWSkillListViewController() override;

    const ClassifierArray& classifiers() const { return classifiers_; }
    const std::map<NSIndexPath, std::shared_ptr<ZUNKDLWSkillTableViewController>>& skillTableViewControllers() const {
        return tables_;
    }
    const std::shared_ptr<ZUNKDLWSkillTableViewController>& currentSkillTableViewController() const {
        return currentTable_;
    }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const SkillArray& skillModels() const { return skillModels_; }
    // Stores the skills; once the view is loaded, refills every table made
    // so far and shows the selected one.
    void setSkillModels(SkillArray skills);

    // A copy of the classifier of the index path's section with the row's
    // value chosen; null outside the classifiers.
    std::shared_ptr<ZUNKDLWKeyValueIdentifier> identifier(NSIndexPath indexPath) const;

    void viewDidLoad() override;
    void selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // Loads the skills (from memory after the first load of the process).
    void loadSkills();
    // Presents the skill search over all skills; a pick pushes that skill's
    // page onto the search's navigation controller.
    void touchSearchBarButtonItem();

private:
    void showTableOfIndexPath(NSIndexPath indexPath);
    std::shared_ptr<ZUNKDLWSkillTableViewController> createTableOfIndexPath(NSIndexPath indexPath);
    void fillTableOfIndexPath(NSIndexPath indexPath);

    ClassifierArray classifiers_;
    std::map<NSIndexPath, std::shared_ptr<ZUNKDLWSkillTableViewController>> tables_;
    std::shared_ptr<ZUNKDLWSkillTableViewController> currentTable_;
    // Tables whose latest fill has completed.
    std::set<NSIndexPath> filled_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    SkillArray skillModels_;
};
