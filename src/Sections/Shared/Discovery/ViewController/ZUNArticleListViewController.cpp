#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

// One name or value of the entry's query: decoded ("+" as a space; text that
// does not decode is taken as it is), then escaped on its own.
std::string articleListQueryPart(std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '+') c = ' ';
    }
    const auto decoded = stringByRemovingPercentEncoding(spaced);
    return HTTPPercentEscapedQueryString(decoded ? *decoded : spaced);
}

}  // namespace

ZUNArticleListViewController::ZUNArticleListViewController() {}
ZUNArticleListViewController::~ZUNArticleListViewController() = default;

std::string ZUNArticleListViewController::ListQueryString(const std::string& queryString) {
    std::string_view query(queryString);
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::string result;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            std::string encoded = articleListQueryPart(pair.substr(0, equals));
            if (equals != std::string_view::npos) encoded += "=" + articleListQueryPart(pair.substr(equals + 1));
            if (!result.empty()) result += "&";
            result += encoded;
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return result;
}

std::shared_ptr<ZUNArticleListViewController> ZUNArticleListViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNArticleListViewController>(PassKey<ZUNArticleListViewController>());
    page->entryParams = params;
    if (params.is_object()) {
        auto query = params.find("querystring");
        if (query != params.end() && query->is_string())
            page->queryString_ = ListQueryString(query->get<std::string>());
    }
    return page;
}

void ZUNArticleListViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNArticleListViewController>("ZUNArticleListViewController");
}

void ZUNArticleListViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(css->colorOfBackground());
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(css->colorOfBackground());
    tableView_->setAlwaysBounceVertical(true);
    tableView_->setDataSource(self<ZUNArticleListViewController>());
    tableView_->setDelegate(self<ZUNArticleListViewController>());
    view()->addSubview(tableView_);
    span_ = 10;
    std::weak_ptr<ZUNArticleListViewController> weakSelf = self<ZUNArticleListViewController>();
    zun_addInfiniteScrollingHandler(*tableView_, [weakSelf] {
        if (auto page = weakSelf.lock()) page->queryDataWithStart(page->start_, page->span_);
    });
    cellManager_ =
        ZUNArticleCellManager::initWithTableView(tableView_, nullptr, self<ZUNArticleListViewController>(), [weakSelf] {
            auto page = weakSelf.lock();
            if (page && page->tableView_) page->tableView_->reloadData();
        });
    cellManager_->shouldUpdateArticleBlock = [weakSelf](std::size_t index) {
        auto page = weakSelf.lock();
        if (!page || !page->tableView_) return;
        page->tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(index), 0)},
                                                 UITableViewRowAnimationAutomatic);
    };
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNArticleListViewController>()));
    queryData();
    auto footer = std::make_shared<UIView>(CGRectZero);
    footer->setBackgroundColor(UIColor::clearColor());
    tableView_->setTableFooterView(footer);
}

void ZUNArticleListViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (cellManager_) cellManager_->viewWillAppearAction(animated);
}

void ZUNArticleListViewController::queryData() {
    start_ = 0;
    queryDataWithStart(0, span_);
}

std::uint64_t ZUNArticleListViewController::beginRequest(std::uint64_t start) {
    if (start == 0) ++generation_;
    return generation_;
}

void ZUNArticleListViewController::queryDataWithStart(std::uint64_t start, std::uint64_t span) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t generation = beginRequest(start);
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNArticleListViewController> weakSelf = self<ZUNArticleListViewController>();
    if (start == 0) ZUNShowPlaceholderWhileLoading(*manager, loadingView_);
    manager->specialAreaQueryArticlesWithQueryString(
        queryString_.value_or(std::string()), Json{{"start", start}, {"span", span}},
        [weakSelf, start, generation](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            const Json articles = response ? response->objectForKey("articles") : Json();
            if (start == 0) {
                if (!articles.is_array() || articles.empty()) page->loadingView_->empty();
                page->reloadArticles(articles);
            } else {
                page->addMoreArticles(articles);
            }
        },
        [weakSelf, start, generation](const auto&) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            if (start == 0) {
                page->loadingView_->failed();
            } else {
                zun_infiniteScrollingFailWithText(*page->tableView_, std::nullopt);
            }
        });
}

void ZUNArticleListViewController::reloadArticles(const Json& articles) {
    if (tableView_) zun_stopRefreshing(*tableView_);
    if (cellManager_) cellManager_->cleanAllData();
    appendArticles(articles, true);
}

void ZUNArticleListViewController::addMoreArticles(const Json& articles) {
    appendArticles(articles, false);
}

void ZUNArticleListViewController::appendArticles(const Json& articles, bool firstPage) {
    const std::uint64_t count = articles.is_array() ? articles.size() : 0;
    start_ = firstPage ? count : start_ + count;
    if (!cellManager_) return;  // before the view: only start moves
    std::weak_ptr<ZUNArticleListViewController> weakSelf = self<ZUNArticleListViewController>();
    cellManager_->addMoreNews(ZUNArticleCellManager::newsModelsOfArray(articles), [weakSelf, count, firstPage] {
        auto page = weakSelf.lock();
        if (!page || !page->tableView_) return;
        if (count >= page->span_) {
            zun_infiniteScrollingSetNormal(*page->tableView_);
        } else if (!firstPage) {
            zun_infiniteScrollingReachEnd(*page->tableView_);
        }
        page->tableView_->reloadData();
    });
}

void ZUNArticleListViewController::loadingViewDidTap(ZUNLoadingView&) {
    std::weak_ptr<ZUNArticleListViewController> weakSelf = self<ZUNArticleListViewController>();
    loadingView_->showAnimated(false, bindWeak(weakSelf, &ZUNArticleListViewController::queryData));
}

NSInteger ZUNArticleListViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return cellManager_ ? cellManager_->numberOfItemsInSection(section) : 0;
}

std::shared_ptr<UITableViewCell> ZUNArticleListViewController::cellForRowAtIndexPath(UITableView&,
                                                                                     NSIndexPath indexPath) {
    auto cell = cellManager_ ? cellManager_->cellForRowAtIndexPath(indexPath) : nullptr;
    return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
}

CGFloat ZUNArticleListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return cellManager_ ? cellManager_->sizeForItemAtIndexPath(indexPath).height : 0;
}

bool ZUNArticleListViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return cellManager_ && cellManager_->shouldHighlightItemAtIndexPath(indexPath);
}

void ZUNArticleListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (!cellManager_) return;
    cellManager_->didSelectItemAtIndexPath(indexPath);
    tableView.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
}
