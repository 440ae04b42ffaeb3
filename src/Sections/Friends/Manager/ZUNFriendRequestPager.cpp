#include "Sections/Friends/Manager/ZUNFriendRequestPager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPLoadingHooks.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Sections/Friends/Manager/ZUNFriendsManager.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

const Json& friendRequestPagerAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    static const Json none;
    return response ? response->responseObject() : none;
}

}  // namespace

ZUNFriendRequestPager::ZUNFriendRequestPager() : targetVersion_(ZUNFriendsManager::lastVersionForCurrentUser()) {}

ZUNFriendRequestPager::~ZUNFriendRequestPager() = default;

ZUNFriendRequestPager::Requests ZUNFriendRequestPager::requestsOfAnswer(const Json& answer) {
    return ZUNFriendRequestModel::modelsFromJSONArray(answer.is_object() ? answer.value("requests", Json()) : Json());
}

void ZUNFriendRequestPager::loadFirstPage() {
    loadPage(true);
}

void ZUNFriendRequestPager::loadNextPage() {
    loadPage(false);
}

// The first page goes through a fresh HTTP manager whose loading hooks are the
// pager's and takes the answer's version; later pages use the shared one.
void ZUNFriendRequestPager::loadPage(bool first) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestPager> weakSelf = self<ZUNFriendRequestPager>();
    auto http = first ? ZUNHTTPInterfaceManager::manager() : ZUNHTTPInterfaceManager::sharedManager();
    if (first) ZUNHTTPForwardLoadingHooks(*http, weakSelf);
    http->friendRequestsWithRange(
        NSMakeRange(static_cast<NSUInteger>(start_), kPageSpan),
        [weakSelf, first](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto pager = weakSelf.lock();
            if (!pager) return;
            const Json& answer = friendRequestPagerAnswer(response);
            const auto requests = requestsOfAnswer(answer);
            pager->start_ += static_cast<std::int64_t>(requests.size());
            Page page{requests.size(), pager->appendRequests(requests)};
            const auto& loaded = first ? pager->firstPageLoaded : pager->nextPageLoaded;
            if (loaded) loaded(page);
            if (first) pager->takeVersion(answer);
        },
        [weakSelf, first](const auto&) {
            auto pager = weakSelf.lock();
            if (!pager) return;
            const auto& failed = first ? pager->firstPageFailed : pager->nextPageFailed;
            if (failed) failed();
        });
}

void ZUNFriendRequestPager::updateHead() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestPager> weakSelf = self<ZUNFriendRequestPager>();
    ZUNHTTPInterfaceManager::sharedManager()->friendRequestsWithRange(
        NSMakeRange(0, kHeadSpan),
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto pager = weakSelf.lock();
            if (!pager) return;
            const Json& answer = friendRequestPagerAnswer(response);
            Requests fresh;
            for (const auto& request : requestsOfAnswer(answer)) {
                if (request && pager->shownIdentifiers_.insert(request->identifier).second) fresh.push_back(request);
            }
            pager->requests_.insert(pager->requests_.begin(), fresh.begin(), fresh.end());
            pager->loadingFlags_.insert(pager->loadingFlags_.begin(), fresh.size(), false);
            if (pager->headUpdated) pager->headUpdated(fresh.size());
            pager->takeVersion(answer);
        },
        nullptr);
}

std::vector<std::size_t> ZUNFriendRequestPager::appendRequests(const Requests& requests) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::size_t> rows;
    for (const auto& request : requests) {
        if (!request || !shownIdentifiers_.insert(request->identifier).second) continue;
        rows.push_back(requests_.size());
        requests_.push_back(request);
        loadingFlags_.push_back(false);
    }
    return rows;
}

void ZUNFriendRequestPager::takeVersion(const Json& answer) {
    const auto version = ZUNFriendsManager::versionOfAnswer(answer);
    if (!version) return;
    // An older version (an answer that arrived late) never replaces a newer
    // one, whether held as target or already stored.
    if (!ZUNFriendsManager::isNewerVersion(*version, targetVersion_) ||
        !ZUNFriendsManager::isNewerVersion(*version, ZUNFriendsManager::lastVersionForCurrentUser())) {
        return;
    }
    targetVersion_ = version;
    if (targetVersionChanged) targetVersionChanged();
}

void ZUNFriendRequestPager::storeTargetVersion() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!targetVersion_ || targetVersion_->empty()) return;
    const std::string version = *targetVersion_;
    targetVersion_.reset();
    // The stored version stays when it is newer than this one.
    const auto stored = ZUNFriendsManager::lastVersionForCurrentUser();
    if (stored == version || ZUNFriendsManager::isNewerVersion(version, stored)) {
        ZUNFriendsManager::setLastVersionForCurrentUser(version);
    }
    ZUNSetFriendRequestBadgeCount(0);
}

std::optional<std::size_t> ZUNFriendRequestPager::rowOfRequest(const ZUNFriendRequestModel* request) const {
    const auto found = std::find_if(requests_.begin(), requests_.end(),
                                    [request](const auto& shown) { return shown.get() == request; });
    if (found == requests_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - requests_.begin());
}

bool ZUNFriendRequestPager::setLoading(const ZUNFriendRequestModel* request, bool loading) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = rowOfRequest(request);
    if (!row) return false;
    loadingFlags_[*row] = loading;
    return true;
}

bool ZUNFriendRequestPager::canDeleteRow(std::size_t row) const {
    return row < loadingFlags_.size() && !loadingFlags_[row];
}

bool ZUNFriendRequestPager::acceptRequest(const std::shared_ptr<ZUNFriendRequestModel>& request,
                                          const std::shared_ptr<NSObject>& cause) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!request || !rowOfRequest(request.get())) return false;
    std::weak_ptr<ZUNFriendRequestPager> weakSelf = self<ZUNFriendRequestPager>();
    std::weak_ptr<ZUNFriendRequestModel> weakRequest = request;
    ZUNFriendRelations::requestFriendWithUser(request->requesterId(), cause,
                                              [weakSelf, weakRequest](const std::optional<std::string>& relation) {
                                                  auto pager = weakSelf.lock();
                                                  auto shown = weakRequest.lock();
                                                  if (!pager || !shown) return;
                                                  const auto row = pager->rowOfRequest(shown.get());
                                                  if (!row) return;
                                                  pager->loadingFlags_[*row] = false;
                                                  if (relation)
                                                      shown->setAccepted(*relation == ZUNFriendRelationFriend);
                                                  if (pager->acceptEnded)
                                                      pager->acceptEnded(*row, relation.has_value());
                                              });
    return true;
}

bool ZUNFriendRequestPager::deleteRequestAt(std::size_t row) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!canDeleteRow(row)) return false;
    ZUNHTTPInterfaceManager::sharedManager()->deleteFriendRequest(requests_[row]->requesterId(), nullptr, nullptr);
    removeRow(row);
    return true;
}

ZUNFriendRequestPager::RelationChange ZUNFriendRequestPager::applyRelationChange(const std::string& userId,
                                                                                 const std::string& relation) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto found = std::find_if(requests_.begin(), requests_.end(),
                                    [&](const auto& request) { return request->requesterId() == userId; });
    if (found == requests_.end()) return {};
    const auto row = static_cast<std::size_t>(found - requests_.begin());
    (*found)->status = relation;
    if (relation == ZUNFriendRelationFriend) {
        loadingFlags_[row] = false;
        return {RelationChange::Updated, row};
    }
    if (relation == ZUNFriendRelationNone) {
        removeRow(row);
        return {RelationChange::Removed, row};
    }
    return {};
}

void ZUNFriendRequestPager::removeRow(std::size_t row) {
    shownIdentifiers_.erase(requests_[row]->identifier);
    requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(row));
    loadingFlags_.erase(loadingFlags_.begin() + static_cast<std::ptrdiff_t>(row));
}
