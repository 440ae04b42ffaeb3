#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewController.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewCell.h"

ZUNKDLWSkillTableViewController::ZUNKDLWSkillTableViewController() : ZUNUITableViewController(UITableViewStylePlain) {}

void ZUNKDLWSkillTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    auto table = tableView();
    table->registerClass<ZUNKDLWSkillTableViewCell>(kCellIdentifier);
    table->setShowsVerticalScrollIndicator(true);
    table->setTableFooterView(std::make_shared<UIView>());
    table->setSeparatorInset(UIEdgeInsets{0, 0, 0, 0});
    table->setSeparatorColor(ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground());
    table->setBackgroundColor(UIColor::clearColor());
}

void ZUNKDLWSkillTableViewController::setSkillModels(SkillArray skills, std::function<void()> completion) {
    std::weak_ptr<ZUNKDLWSkillTableViewController> weakSelf = self<ZUNKDLWSkillTableViewController>();
    // Measuring reads only the skills, the style sheet and text layout, so it
    // runs beside the table; the table reads nothing of the new list until
    // install swaps it in whole on the main thread.
    dispatch_async(dispatch_get_global_queue(0, 0), [weakSelf, skills = std::move(skills),
                                                     completion = std::move(completion)]() mutable {
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        std::vector<bool> flags(skills.size(), true);
        std::vector<CGFloat> heights;
        heights.reserve(skills.size() * 2);
        for (const auto& skill : skills) {
            heights.push_back(ZUNKDLWSkillTableViewCell::estimatedHeight(skill, true, width));
            heights.push_back(ZUNKDLWSkillTableViewCell::estimatedHeight(skill, false, width));
        }
        dispatch_async(dispatch_get_main_queue(),
                       [weakSelf, skills = std::move(skills), flags = std::move(flags), heights = std::move(heights),
                        completion = std::move(completion)]() mutable {
                           if (auto me = weakSelf.lock()) {
                               me->install(std::move(skills), std::move(flags), std::move(heights), completion);
                           }
                       });
    });
}

void ZUNKDLWSkillTableViewController::install(SkillArray skills, std::vector<bool> flags, std::vector<CGFloat> heights,
                                              const std::function<void()>& completion) {
    ZUN_ASSERT_MAIN_THREAD();
    collapsedFlags_ = std::move(flags);
    heightCache_ = std::move(heights);
    skillModels_ = std::move(skills);
    auto table = tableView();
    table->reloadData();
    if (!skillModels_.empty()) {
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop, true);
    }
    if (completion) completion();
}

NSInteger ZUNKDLWSkillTableViewController::numberOfSectionsInTableView(UITableView&) {
    ZUN_ASSERT_MAIN_THREAD();
    return 1;
}

NSInteger ZUNKDLWSkillTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(skillModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNKDLWSkillTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                        NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNKDLWSkillTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setSkillModel(skillModels_[row], collapsedFlags_[row]);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    std::weak_ptr<ZUNKDLWSkillTableViewController> weakSelf = self<ZUNKDLWSkillTableViewController>();
    const NSInteger rowIndex = indexPath.row;
    cell->setCollapseButtonTouchedBlock(bindWeak(weakSelf, &ZUNKDLWSkillTableViewController::toggleRow, rowIndex));
    return cell;
}

CGFloat ZUNKDLWSkillTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= collapsedFlags_.size()) return 0;
    return heightCache_[2 * row + (collapsedFlags_[row] ? 0 : 1)];
}

void ZUNKDLWSkillTableViewController::toggleRow(NSInteger row) {
    ZUN_ASSERT_MAIN_THREAD();
    if (row < 0 || static_cast<std::size_t>(row) >= collapsedFlags_.size()) return;
    collapsedFlags_[static_cast<std::size_t>(row)] = !collapsedFlags_[static_cast<std::size_t>(row)];
    std::weak_ptr<ZUNKDLWSkillTableViewController> weakSelf = self<ZUNKDLWSkillTableViewController>();
    const SkillArray::value_type skill = skillModels_[static_cast<std::size_t>(row)];
    dispatch_async(dispatch_get_main_queue(), [weakSelf, row, skill] {
        auto me = weakSelf.lock();
        // The list may have been replaced meanwhile: then the row is not ours.
        if (!me || static_cast<std::size_t>(row) >= me->skillModels_.size() ||
            me->skillModels_[static_cast<std::size_t>(row)] != skill) {
            return;
        }
        const auto animation = PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending
                                   ? UITableViewRowAnimationFade
                                   : UITableViewRowAnimationNone;
        auto table = me->tableView();
        const auto indexPath = NSIndexPath::indexPathForRow(row, 0);
        table->reloadRowsAtIndexPaths({indexPath}, animation);
        table->scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionNone, true);
    });
}
