#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class ZUNKDLWSkillModel;

// A table of KDLW skills, one ZUNKDLWSkillTableViewCell a row, each
// description collapsed until its row's control expands it (and back).
// Both heights of every row are measured once per list, off the main thread,
// so expanding and scrolling need no layout pass. Main thread only, except
// setSkillModels.
class ZUNKDLWSkillTableViewController : public ZUNUITableViewController {
public:
    static constexpr const char* kCellIdentifier = "Skill Cell";
    using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;

    ZUNKDLWSkillTableViewController();

    const SkillArray& skillModels() const { return skillModels_; }
    // One per row: whether its description is collapsed (all start so).
    const std::vector<bool>& skillCellCollapsedFlags() const { return collapsedFlags_; }
    // Two per row: 2·i collapsed, 2·i+1 expanded.
    const std::vector<CGFloat>& heightCache() const { return heightCache_; }

    // Replaces the rows: the heights are measured on a global queue, then
    // skills, flags and heights are installed together on the main thread,
    // the table is reloaded and scrolled to its first row (when it has one)
    // and the completion runs. Any thread.
    void setSkillModels(SkillArray skills, std::function<void()> completion = nullptr);

    void viewDidLoad() override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // What a row's collapse control does: flips the row's flag, then on a
    // later turn of the main queue reloads the row and scrolls it into view.
    void toggleRow(NSInteger row);

private:
    void install(SkillArray skills, std::vector<bool> flags, std::vector<CGFloat> heights,
                 const std::function<void()>& completion);

    SkillArray skillModels_;
    std::vector<bool> collapsedFlags_;
    std::vector<CGFloat> heightCache_;
};
