#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Platform/Foundation/NSObject.h"

// One game of the game map: its code and the URL the installed game answers
// (used whole, to test for the game and to open it). Other code also makes
// entries by hand with only a code.
class ZUNAppScannerGameModel : public ZUNBaseModel {
public:
    std::optional<std::string> code;    // "code"
    std::optional<std::string> scheme;  // "scheme"

    ZUNAppScannerGameModel() = default;
    ZUNAppScannerGameModel(const ZUNAppScannerGameModel&) = default;
    ~ZUNAppScannerGameModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The game's installed test on this entry's scheme: a custom-scheme URL
    // (ZUNBaseGameModel::launchURLForScheme) that the system can open.
    bool hasInstalled() const;
};

// The game map of the static-files package ("config/switches/game-map.json",
// the bundle's copy as fallback): the entries under "iOS.games", in file
// order. Other platforms' keys are ignored.
class ZUNAppScannerGameMapModel : public ZUNServerConfigModelOf<ZUNAppScannerGameMapModel> {
public:
    std::vector<std::shared_ptr<ZUNAppScannerGameModel>> games;

    ZUNAppScannerGameMapModel() = default;
    ZUNAppScannerGameMapModel(const ZUNAppScannerGameMapModel&) = default;
    ~ZUNAppScannerGameMapModel() override;

    static std::optional<std::string> configFilePath() { return "config/switches/game-map.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Knows which of the publisher's games are installed: the game-map entries
// the system can open, computed when the scanner is made and again after
// each static-files update that brings a new game map (nothing else rescans:
// a game installed while the app runs counts from the next map or the next
// start). Main thread only, apart from scanner(), which may be called from
// any thread.
class ZUNAppScanner : public NSObject {
public:
    // The shared scanner, made (and scanned) on first call.
    static std::shared_ptr<ZUNAppScanner> scanner();

    // The codes of the installed games, in game-map order; empty without a
    // game map.
    const std::vector<std::string>& installedAppsGameCode() const;

    // Scans now and follows the game map; use scanner().
    ZUNAppScanner();
    ~ZUNAppScanner() override;

private:
    void loadInstalledApps();
    void setupInstalledApps();

    std::vector<std::string> installedAppsGameCode_;
};
