#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillListViewController.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSearchPickSkillViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
constexpr double kTableTransitionDuration = 0.4;
}

ZUNKDLWSkillListViewController::ZUNKDLWSkillListViewController() = default;
ZUNKDLWSkillListViewController::~ZUNKDLWSkillListViewController() = default;

void ZUNKDLWSkillListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    tables_.clear();
    auto page = view();
    loadingView_ = ZUNLoadingView::initWithFrame(
        page->bounds(), page, std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNKDLWSkillListViewController>()));
    loadingView_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    auto tabBar = groupSegmentedControlContainer();
    ConstraintBuilder::make(loadingView_, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(page);
        if (tabBar) {
            make.top().equalTo(ViewAttribute::bottom(tabBar));
        } else {
            make.top().equalTo(page);
        }
    });
    loadingView_->hide();

    std::weak_ptr<ZUNKDLWSkillListViewController> weakSelf = self<ZUNKDLWSkillListViewController>();
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem(
        UIBarButtonSystemItemSearch, weakSelf,
        bindWeak(weakSelf, &ZUNKDLWSkillListViewController::touchSearchBarButtonItem)));
    loadSkills();
}

void ZUNKDLWSkillListViewController::loadSkills() {
    ZUN_ASSERT_MAIN_THREAD();
    view()->bringSubviewToFront(loadingView_);
    loadingView_->showAnimated(true, nullptr);
    std::weak_ptr<ZUNKDLWSkillListViewController> weakSelf = self<ZUNKDLWSkillListViewController>();
    ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(
        [weakSelf](std::shared_ptr<const ZUNKDLWSkillModel::SkillArray> skills) {
            auto me = weakSelf.lock();
            if (!me) return;
            if (!skills) {
                me->loadingView_->failed();
                return;
            }
            me->classifiers_ = ZUNKDLWSkillModel::classifiers().value_or(ClassifierArray{});
            std::vector<std::vector<std::string>> titles;
            for (const auto& classifier : me->classifiers_) {
                std::vector<std::string> section{classifier->name.value_or("")};
                section.insert(section.end(), classifier->displayValues.begin(), classifier->displayValues.end());
                titles.push_back(std::move(section));
            }
            me->setSkillModels(*skills);
            me->setTitles(titles);
            // Whether or not the container reported the first selection, its
            // table shows (showing a table twice changes nothing).
            me->showTableOfIndexPath(me->selectedIndexPath());
        },
        [] {}, [] {});
}

void ZUNKDLWSkillListViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadSkills();
}

void ZUNKDLWSkillListViewController::setSkillModels(SkillArray skills) {
    ZUN_ASSERT_MAIN_THREAD();
    skillModels_ = std::move(skills);
    if (!isViewLoaded()) return;
    for (const auto& [indexPath, table] : tables_) fillTableOfIndexPath(indexPath);
    showTableOfIndexPath(selectedIndexPath());
}

std::shared_ptr<ZUNKDLWKeyValueIdentifier> ZUNKDLWSkillListViewController::identifier(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= classifiers_.size()) return nullptr;
    const auto& classifier = classifiers_[static_cast<std::size_t>(indexPath.section)];
    if (!classifier) return nullptr;
    auto copy = classifier->copyIdentifier();
    copy->setCurrentIndexOfSection(indexPath.row);
    return copy;
}

void ZUNKDLWSkillListViewController::selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::selectedIndexPathChanged(indexPath, oldIndexPath);
    showTableOfIndexPath(indexPath);
}

void ZUNKDLWSkillListViewController::showTableOfIndexPath(NSIndexPath indexPath) {
    if (indexPath.section < 0 || indexPath.row < 0) return;
    if (!identifier(indexPath)) return;
    auto found = tables_.find(indexPath);
    std::shared_ptr<ZUNKDLWSkillTableViewController> table;
    if (found == tables_.end()) {
        table = createTableOfIndexPath(indexPath);
        fillTableOfIndexPath(indexPath);
    } else {
        table = found->second;
    }
    if (!table->skillModels().empty()) {
        loadingView_->hide();
    } else if (filled_.count(indexPath)) {
        // A value that selects no skill.
        loadingView_->empty();
    } else {
        view()->bringSubviewToFront(loadingView_);
        loadingView_->showAnimated(false, nullptr);
    }
    if (currentTable_ != table) {
        if (currentTable_) {
            UIView::transitionFromView(
                currentTable_->view(), table->view(), kTableTransitionDuration,
                UIViewAnimationOptionShowHideTransitionViews | UIViewAnimationOptionTransitionCrossDissolve, nullptr);
        } else {
            table->view()->setHidden(false);
        }
    }
    currentTable_ = table;
    if (auto selected = identifier(selectedIndexPath())) setCurrentGroupColor(selected->currentSectionTitleColor());
}

std::shared_ptr<ZUNKDLWSkillTableViewController> ZUNKDLWSkillListViewController::createTableOfIndexPath(
    NSIndexPath indexPath) {
    auto table = std::make_shared<ZUNKDLWSkillTableViewController>();
    addChildViewController(table);
    table->view()->setHidden(true);
    embedView(table->view());
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const UIEdgeInsets insets{css->lengthOfNavigationBarHeight() + css->groupSegmentedControlHeight(), 0, 0, 0};
    table->tableView()->setContentInset(insets);
    table->tableView()->setScrollIndicatorInsets(insets);
    table->didMoveToParentViewController(self<ZUNKDLWSkillListViewController>());
    tables_[indexPath] = table;
    return table;
}

void ZUNKDLWSkillListViewController::fillTableOfIndexPath(NSIndexPath indexPath) {
    auto found = tables_.find(indexPath);
    auto classifier = identifier(indexPath);
    if (found == tables_.end() || !classifier) return;
    auto table = found->second;
    view()->bringSubviewToFront(loadingView_);
    loadingView_->showAnimated(false, nullptr);
    std::weak_ptr<ZUNKDLWSkillListViewController> weakSelf = self<ZUNKDLWSkillListViewController>();
    filled_.erase(indexPath);
    dispatch_async(dispatch_get_global_queue(0, 0), [weakSelf, table, classifier, indexPath, skills = skillModels_] {
        table->setSkillModels(classifier->selectFrom(skills), [weakSelf, table, indexPath] {
            auto me = weakSelf.lock();
            if (!me) return;
            me->filled_.insert(indexPath);
            if (me->currentSkillTableViewController() == table && table->skillModels().empty()) {
                me->loadingView_->empty();
            } else {
                me->loadingView_->hide();
            }
        });
    });
}

void ZUNKDLWSkillListViewController::touchSearchBarButtonItem() {
    ZUN_ASSERT_MAIN_THREAD();
    auto search = ZUNKDLWSearchPickSkillViewController::init();
    search->setSkillModels(skillModels_);
    std::weak_ptr<ZUNKDLWSearchPickSkillViewController> weakSearch = search;
    search->setSkillPickedBlock([weakSearch](const std::shared_ptr<ZUNKDLWSkillModel>& skill) {
        auto searchPage = weakSearch.lock();
        if (!searchPage || !searchPage->navigationController()) return;
        auto page = std::make_shared<ZUNKDLWSkillViewController>();
        page->setSkillModel(skill);
        searchPage->navigationController()->pushViewController(page, true);
    });
    search->presentedByViewController(self<ZUNKDLWSkillListViewController>(), true);
}
