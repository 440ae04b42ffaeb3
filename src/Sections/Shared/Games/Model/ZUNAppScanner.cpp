#include "Sections/Shared/Games/Model/ZUNAppScanner.h"

#include <mutex>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

ZUNAppScannerGameModel::~ZUNAppScannerGameModel() = default;

const JSONModelClass& ZUNAppScannerGameModel::modelClass() {
    using M = ZUNAppScannerGameModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNAppScannerGameModel", &ZUNBaseModel::modelClass())
                                           .property("code", &M::code, "code")
                                           .property("scheme", &M::scheme, "scheme")
                                           .build();
    return cls;
}

bool ZUNAppScannerGameModel::hasInstalled() const {
    auto url = ZUNBaseGameModel::launchURLForScheme(scheme);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

ZUNAppScannerGameMapModel::~ZUNAppScannerGameMapModel() = default;

const JSONModelClass& ZUNAppScannerGameMapModel::modelClass() {
    using M = ZUNAppScannerGameMapModel;
    // "iOS.games" that is not an array (or a file without it) gives no games.
    // Every object of the array is an entry, in file order; a "code" or
    // "scheme" that is not a text counts as absent.
    JSONTransformer<std::vector<std::shared_ptr<ZUNAppScannerGameModel>>> entries{
        [](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<ZUNAppScannerGameModel>>> {
            std::vector<std::shared_ptr<ZUNAppScannerGameModel>> games;
            if (!value.is_array()) return games;
            const auto text = [](const Json& entry, const char* key) -> std::optional<std::string> {
                const auto found = entry.find(key);
                if (found == entry.end() || !found->is_string()) return std::nullopt;
                return found->get<std::string>();
            };
            for (const auto& element : value) {
                if (!element.is_object()) continue;
                auto game = std::make_shared<ZUNAppScannerGameModel>();
                game->code = text(element, "code");
                game->scheme = text(element, "scheme");
                games.push_back(std::move(game));
            }
            return games;
        },
        nullptr};
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNAppScannerGameMapModel", &ZUNServerConfigModel::modelClass())
            .property("games", &M::games, "iOS.games", std::move(entries))
            .build();
    return cls;
}

std::shared_ptr<ZUNAppScanner> ZUNAppScanner::scanner() {
    static std::once_flag once;
    static std::shared_ptr<ZUNAppScanner> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNAppScanner>();
        shared->setupInstalledApps();
    });
    return shared;
}

ZUNAppScanner::ZUNAppScanner() {
    loadInstalledApps();
}

ZUNAppScanner::~ZUNAppScanner() = default;

const std::vector<std::string>& ZUNAppScanner::installedAppsGameCode() const {
    ZUN_ASSERT_MAIN_THREAD();
    return installedAppsGameCode_;
}

void ZUNAppScanner::loadInstalledApps() {
    std::vector<std::string> codes;
    if (auto map = ZUNAppScannerGameMapModel::currentModel()) {
        for (const auto& game : map->games) {
            // An entry without a code names no game the zones could ask for.
            if (game && game->code && game->hasInstalled()) codes.push_back(*game->code);
        }
    }
    installedAppsGameCode_ = std::move(codes);
}

void ZUNAppScanner::setupInstalledApps() {
    std::weak_ptr<ZUNAppScanner> weakSelf = std::static_pointer_cast<ZUNAppScanner>(shared_from_this());
    ZUNAppScannerGameMapModel::addModelDidChangeTarget(weakSelf, bindWeak(weakSelf, &ZUNAppScanner::loadInstalledApps));
}
