#include "Sections/Messages/Information/ZUNInfomationPostViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

const ZUNMessageReadVersion& infomationPostReadVersion() {
    static const ZUNMessageReadVersion version("ZUNInfomationPostVersion");
    return version;
}

std::optional<std::string> infomationPostVersionOf(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto found = answer.find("version");
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

ZUNInfomationPostViewController::ZUNInfomationPostViewController() = default;
ZUNInfomationPostViewController::~ZUNInfomationPostViewController() = default;

void ZUNInfomationPostViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNInfomationPostViewController", [](const Json&) {
        return std::static_pointer_cast<UIViewController>(std::make_shared<ZUNInfomationPostViewController>());
    });
}

void ZUNInfomationPostViewController::checkNewInformationPost() {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = ZUNStartupModel::currentModel();
    if (!model || !model->isItemAvaliable("推送资讯")) {
        ZUNMySpaceBadgeManager::manager()->setPushBadge(0);
        return;
    }
    ZUNHTTPInterfaceManager::manager()->messagePushedWithStart(
        0, 1,
        [](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const auto version = infomationPostVersionOf(response ? response->responseObject() : Json());
            const bool raised = version && !version->empty() && !isSameVersion(*version);
            ZUNMySpaceBadgeManager::manager()->setPushBadge(raised ? 1 : 0);
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNMySpaceBadgeManager::manager()->setPushBadge(0);
        });
}

std::string ZUNInfomationPostViewController::localVersionKey() {
    return infomationPostReadVersion().localVersionKey();
}

std::optional<std::string> ZUNInfomationPostViewController::getLocalVersion() {
    return infomationPostReadVersion().getLocalVersion();
}

void ZUNInfomationPostViewController::setLocalVersion(const std::optional<std::string>& version) {
    infomationPostReadVersion().setLocalVersion(version);
}

bool ZUNInfomationPostViewController::isSameVersion(const std::string& version) {
    return infomationPostReadVersion().isSameVersion(version);
}

void ZUNInfomationPostViewController::markAsRead() {
    ZUN_ASSERT_MAIN_THREAD();
    // A page without a version says nothing about what was read: the stored
    // version stays.
    if (targetVersion_ && !targetVersion_->empty()) setLocalVersion(targetVersion_);
    ZUNMySpaceBadgeManager::manager()->setPushBadge(0);
}

void ZUNInfomationPostViewController::viewDidLoad() {
    ZUNArticleListViewController::viewDidLoad();
    if (cellManager()) cellManager()->setNeedTagVisited(false);
}

void ZUNInfomationPostViewController::queryDataWithStart(std::uint64_t start, std::uint64_t span) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t generation = beginRequest(start);
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNInfomationPostViewController> weakSelf = self<ZUNInfomationPostViewController>();
    if (start == 0) ZUNShowPlaceholderWhileLoading(*manager, loadingView());
    manager->messagePushedWithStart(
        static_cast<NSInteger>(start), static_cast<NSInteger>(span),
        [weakSelf, start, generation](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            const Json answer = response ? response->responseObject() : Json();
            const Json items = answer.is_object() ? answer.value("items", Json()) : Json();
            if (start == 0) {
                if (page->loadingView()) {
                    if (items.is_array() && !items.empty()) {
                        page->loadingView()->hideAnimated(true, nullptr);
                    } else {
                        page->loadingView()->empty();
                    }
                }
                page->reloadArticles(items);
            } else {
                page->addMoreArticles(items);
            }
            page->targetVersion_ = infomationPostVersionOf(answer);
            page->markAsRead();
        },
        [weakSelf, start, generation](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            if (start == 0) {
                if (page->loadingView()) page->loadingView()->failed();
            } else if (page->tableView()) {
                zun_infiniteScrollingFailWithText(*page->tableView(), std::nullopt);
            }
        });
}
