#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNMenuView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamDropdownViewController.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "TextTyping.h"

// A small invented PRXE game: generals of three camps, three arms and three
// star levels, tactics of three kinds with single and combined arms.
inline Json prxeTestGenerals() {
    auto general = [](int id, const char* name, int quality, const char* camp, const char* arm, double cost) {
        return Json{{"id", id}, {"name", name}, {"quality", quality}, {"contory", camp}, {"type", arm}, {"cost", cost}};
    };
    Json heroes = Json::array({
        general(1, "赵云", 5, "蜀", "骑", 3.5),
        general(2, "张飞", 4, "蜀", "步", 3),
        general(3, "曹操", 5, "魏", "骑", 3.5),
        general(4, "Alpha", 4, "魏", "弓", 3.0004),
        general(5, "alphabet", 3, "吴", "弓", 3),
        general(6, "孙权", 4, "吴", "骑", 3),
        general(7, "Beta Alpha", 3, "吴", "步", 2.5),
    });
    heroes[0]["methodDetail"] = Json{{"id", 101}, {"name", "白马义从"}};
    heroes[5]["methodDetail"] = Json{{"id", 102}, {"name", "坐断东南"}};
    return Json{{"heroes", heroes}};
}

inline Json prxeTestSkills() {
    auto skill = [](int id, const char* name, const char* kind, const char* arms, const char* target) {
        return Json{{"id", id},
                    {"name", name},
                    {"type", kind},
                    {"soldierType", arms},
                    {"targetType", target},
                    {"targetShow", target},
                    {"desc", "造成伤害"},
                    {"skillCount", 2},
                    {"distance", 3},
                    {"probability", "35%"},
                    {"studyDesc", "需要\n\n\n研究"}};
    };
    return Json{{"skills", Json::array({
                               skill(101, "白马义从", "主动", "骑", "敌军单体"),
                               skill(102, "坐断东南", "指挥", "骑弓", "友军群体"),
                               skill(103, "Charge", "主动", "骑步", "敌军单体"),
                               skill(104, "recharge", "被动", "骑", "友军群体"),
                               skill(105, "火攻", "主动", "弓", "敌军群体"),
                           })}};
}

class PRXEDatabaseTest : public PlatformTest {
protected:
    // Installs a game-data file of the package ("heroes.json", "skills.json").
    void writeGameFile(const std::string& name, const Json& document) {
        const auto file = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / "u9-res/game/prxe" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << document.dump();
    }
    void writeGameData() {
        writeGameFile("heroes.json", prxeTestGenerals());
        writeGameFile("skills.json", prxeTestSkills());
    }

    // Shows the screen in a navigation stack on a window, waits for its data.
    template <typename Screen>
    void show(const std::shared_ptr<Screen>& screen) {
        navigation = UINavigationController::initWithRootViewController(screen);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        (void)screen->view();
        ASSERT_TRUE(runUntil([&] { return screen->loadingView() && screen->loadingView()->isHidden(); }, 10));
        screen->view()->layoutIfNeeded();
    }

    // The titles of the filter bar's dropdowns, each item's choices shown.
    static std::vector<std::vector<std::string>> offered(const ZUNRemoteParamsManager& manager) {
        std::vector<std::vector<std::string>> items;
        for (const auto& item : manager.params) {
            std::vector<std::string> displays{item->name.value_or("")};
            for (const auto& choice : item->choices) displays.push_back(choice->display.value_or(""));
            items.push_back(displays);
        }
        return items;
    }

    // Picks the choice of that value in the filter's dropdown, as a user does.
    static void choose(ZUNRemoteParamsManager& manager, const std::string& name, const std::string& value) {
        auto selector = manager.paramsViewController();
        for (std::size_t i = 0; i < manager.params.size(); ++i) {
            const auto& item = manager.params[i];
            if (item->name != name) continue;
            std::size_t row = 0;
            while (row < item->choices.size() && item->choices[row]->value != value) ++row;
            ASSERT_LT(row, item->choices.size()) << name << " offers no " << value;
            auto panel =
                std::dynamic_pointer_cast<ZUNRemoteParamDropdownViewController>(selector->paramViewControllers().at(i));
            ASSERT_TRUE(panel);
            selector->dropdownButtonTouched(selector->dropdownButtons().at(i));
            advance(0.3);
            selector->view()->layoutIfNeeded();
            ASSERT_TRUE(panel->menuView()->tableView()->platformTapRowAtIndexPath(
                NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)));
            advance(0.3);
            return;
        }
        FAIL() << "no filter " << name;
    }

    // Types the text into the database's search bar, as a player does.
    static void typeSearch(UISearchDisplayController& search, const std::string& text) {
        if (!search.isActive()) search.setActive(true, false);
        retypeText(*search.searchBar()->searchField(), text);
    }

    template <typename Records>
    static std::vector<std::string> names(const Records& records) {
        std::vector<std::string> found;
        for (const auto& record : records) found.push_back(record->name.value_or(""));
        return found;
    }

    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};
