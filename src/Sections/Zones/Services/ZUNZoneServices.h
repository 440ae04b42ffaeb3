#pragma once

// What the zones hand the layers below them at launch: the zone tab state to
// the root tab bar, the current zone game and role to the web bridge's login
// information, and the player's zones to the search index (which follows the
// current-player manager's refresh notification). A hook already installed
// (by a test or a host) stays. Main thread only.
class ZUNZoneServices {
public:
    ZUNZoneServices() = delete;
    static void installServices();
};
