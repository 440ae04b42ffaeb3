#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"

class UIScrollView;

// The article list of one tab of a game's zone page: pages of 10 from GET
// "/zones/<game code>/articles/<tab>/?start=&span=" (nothing is asked while
// the game code or the tab is empty), room for the owner's header above the
// rows (yContentInset) and the tab control's height below, no placeholder
// while a page loads (only the failed look of a first page, whose retry
// shows loading until the answer), and every scroll reported to the owner.
//
// Setting the game code or the tab reloads from the first page, also before
// the view exists (such an answer only moves start; loading the view asks
// again). isInitScroll: true from view load until scrollBlock has been told
// of the first scroll (a list without a scrollBlock keeps it). Main thread
// only; requests hold the list weakly, and an answer to a request made before
// the latest first-page request is dropped.
class ZUNColligateListTableViewController : public ZUNArticleListViewController {
public:
    explicit ZUNColligateListTableViewController(PassKey<ZUNColligateListTableViewController>);
    ~ZUNColligateListTableViewController() override;
    static std::shared_ptr<ZUNColligateListTableViewController> initWithYContentInset(double yContentInset,
                                                                                      const std::string& gameCode,
                                                                                      const std::string& tab);

    double yContentInset() const { return yContentInset_; }
    void setYContentInset(double inset) { yContentInset_ = inset; }
    const std::string& gameCode() const { return gameCode_; }
    void setGameCode(std::string gameCode);
    const std::string& tab() const { return tab_; }
    void setTab(std::string tab);
    std::function<void(UIScrollView&)> scrollBlock;
    bool isInitScroll() const { return isInitScroll_; }
    void setIsInitScroll(bool value) { isInitScroll_ = value; }

    // start := 0, then the first page.
    void loadData();
    void queryDataWithStart(std::uint64_t start, std::uint64_t span) override;

    void viewDidLoad() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    double yContentInset_ = 0;
    std::string gameCode_;
    std::string tab_;
    bool isInitScroll_ = false;
};
