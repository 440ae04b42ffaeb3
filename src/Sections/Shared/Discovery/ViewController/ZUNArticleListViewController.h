#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableView.h"

class ZUNArticleCellManager;

// The articles a server query selects, as one paged table of article cells
// ("article_list" entries; params "querystring"). Pages of `span` (10) from
// GET "/articles/?<query>&start=&span="; the first page drives the
// placeholder (loading, hidden, empty or failed; a tap shows loading at once
// and reloads from 0), later pages the load-more footer (normal after a full
// page, "没有更多了" after a short one, failed with a retry of the same
// start). `start` counts the articles the server sent. The cell manager owns
// the models and answers the table; a tap opens the article and redraws its
// row.
//
// The entry's query string is not sent as it came: it is cut at "#", split
// into "&"-separated pairs, and each name and value is decoded ("+" as a
// space) and escaped again on its own (ListQueryString), so a query cannot
// smuggle a fragment, a stray "%" or an unescaped delimiter into the request.
//
// Base of the zone tabs' lists (ZUNColligateListTableViewController), which
// replace queryDataWithStart and reuse reloadArticles and addMoreArticles.
// Main thread only; request callbacks hold the page weakly.
class ZUNArticleListViewController : public ZUNUIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public ZUNLoadingViewDelegate {
public:
    explicit ZUNArticleListViewController(PassKey<ZUNArticleListViewController>) : ZUNArticleListViewController() {}
    ~ZUNArticleListViewController() override;
    // queryString from the params' "querystring" (a text), sanitised.
    static std::shared_ptr<ZUNArticleListViewController> initWithEntryParams(const Json& params);
    // Registers "ZUNArticleListViewController" (arguments: the entry's params).
    static void registerScreen();
    // The query string as the request carries it (see the class comment);
    // empty when nothing is left.
    static std::string ListQueryString(const std::string& queryString);

    const std::optional<std::string>& queryString() const { return queryString_; }
    const std::shared_ptr<ZUNArticleCellManager>& cellManager() const { return cellManager_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    std::uint64_t start() const { return start_; }
    void setStart(std::uint64_t start) { start_ = start; }
    std::uint64_t span() const { return span_; }

    // start := 0, then the first page.
    void queryData();
    virtual void queryDataWithStart(std::uint64_t start, std::uint64_t span);
    // A first page (replaces the list) / a later page (appends); the JSON
    // array of the answer (anything else counts as empty).
    void reloadArticles(const Json& articles);
    void addMoreArticles(const Json& articles);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadingViewDidTap(ZUNLoadingView&) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    // For the subclasses, whose factories finish the set-up.
    ZUNArticleListViewController();
    // Whether an answer to a request made at this generation still counts:
    // every first-page request starts a new generation.
    std::uint64_t beginRequest(std::uint64_t start);
    bool isCurrent(std::uint64_t generation) const { return generation == generation_; }

private:
    void appendArticles(const Json& articles, bool firstPage);

    std::optional<std::string> queryString_;
    std::shared_ptr<ZUNArticleCellManager> cellManager_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::uint64_t start_ = 0;
    std::uint64_t span_ = 10;
    std::uint64_t generation_ = 0;
};
