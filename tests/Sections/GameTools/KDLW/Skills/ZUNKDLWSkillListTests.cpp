#include <gtest/gtest.h>

#include "FakeApplicationServer.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "KDLWSkillDocument.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillListViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewController.h"

namespace {

using SkillList = ZUNKDLWSkillListViewController;

std::vector<std::string> namesIn(const std::shared_ptr<ZUNKDLWSkillTableViewController>& table) {
    std::vector<std::string> names;
    for (const auto& skill : table->skillModels()) names.push_back(skill->name.value_or(""));
    return names;
}

class KDLWSkillListPage : public ApplicationServerTest {
protected:
    std::shared_ptr<SkillList> open() {
        auto page = std::make_shared<SkillList>();
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        (void)page->view();
        return page;
    }
    // The table on screen has finished filling.
    bool shows(const std::shared_ptr<SkillList>& page, NSIndexPath indexPath) {
        auto table = page->currentSkillTableViewController();
        auto found = page->skillTableViewControllers().find(indexPath);
        return table && found != page->skillTableViewControllers().end() && found->second == table &&
               page->loadingView()->isHidden();
    }
    std::size_t asked() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            EXPECT_EQ(request.path, kKDLWSkillsPath);
            ++count;
        }
        return count;
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(KDLWSkillListPage, AFailedLoadShowsTheFailedLookAndATapLoadsAgain) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::ServerErrorHTML);
    auto page = open();
    EXPECT_EQ(page->title(), "技能数据库");
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    EXPECT_TRUE(page->titles().empty());
    EXPECT_TRUE(page->skillTableViewControllers().empty());

    server.setFailure("GET", kKDLWSkillsPath, FakeApplicationServer::Failure::None);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return shows(page, NSIndexPath::indexPathForRow(0, 0)); }, 10));
    EXPECT_EQ(page->titles().size(), 2u);
    EXPECT_EQ(asked(), 2u);
}

TEST_F(KDLWSkillListPage, TabsFollowTheClassifiersAndEachTableIsFilledOnce) {
    server.answer("GET", kKDLWSkillsPath, kdlwSkillDocument());
    auto page = open();
    // The first value of the first classifier ("全部" of the colours).
    ASSERT_TRUE(runUntil([&] { return shows(page, NSIndexPath::indexPathForRow(0, 0)); }, 10));
    EXPECT_EQ(page->titles(), (std::vector<std::vector<std::string>>{{"按品质", "全部", "橙", "紫", "绿"},
                                                                     {"按类别", "全部", "主动", "被动"}}));
    EXPECT_EQ(page->selectedIndexPath(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(namesIn(page->currentSkillTableViewController()),
              (std::vector<std::string>{"烈焰斩", "坚守", "疾风", "寒冰"}));
    EXPECT_EQ(page->skillTableViewControllers().size(), 1u);

    // A tab never shown: a new table, filled with its value's skills.
    page->setSelectedIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(runUntil([&] { return shows(page, NSIndexPath::indexPathForRow(1, 0)); }, 10));
    EXPECT_EQ(namesIn(page->currentSkillTableViewController()), (std::vector<std::string>{"烈焰斩"}));
    EXPECT_EQ(page->skillTableViewControllers().size(), 2u);
    EXPECT_EQ(page->identifier(NSIndexPath::indexPathForRow(1, 0))->value, "orange");
    // The shared classifiers keep their first value.
    EXPECT_EQ(page->classifiers()[0]->value, ".*");

    // Back to the first tab: the same table, at once.
    auto first = page->skillTableViewControllers().at(NSIndexPath::indexPathForRow(0, 0));
    page->setSelectedIndexPath(NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(page->currentSkillTableViewController(), first);
    EXPECT_TRUE(page->loadingView()->isHidden());
    EXPECT_FALSE(first->view()->isHidden());
    EXPECT_EQ(page->skillTableViewControllers().size(), 2u);

    // The class dimension: a new section opens at its first tab, then the
    // third is chosen.
    page->setSelectedIndexPath(NSIndexPath::indexPathForRow(0, 1));
    ASSERT_TRUE(runUntil([&] { return shows(page, NSIndexPath::indexPathForRow(0, 1)); }, 10));
    page->setSelectedIndexPath(NSIndexPath::indexPathForRow(2, 1));
    ASSERT_TRUE(runUntil([&] { return shows(page, NSIndexPath::indexPathForRow(2, 1)); }, 10));
    EXPECT_EQ(namesIn(page->currentSkillTableViewController()), (std::vector<std::string>{"坚守", "寒冰"}));
    EXPECT_EQ(asked(), 1u);
}

}  // namespace
