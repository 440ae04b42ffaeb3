#pragma once

// The video screens as the shell reaches them by class name: the video page
// ("ZUNVideoDetailViewController", from the router's "video" row and video
// search results, arguments {"video_id"}) and the video list
// ("ZUNVideoListViewController", from the router's "video_list" row,
// arguments the entry's params with an optional "game_code"). The composition root calls it
// once at start-up, on the main thread.
class ZUNDiscoveryVideoScreens {
public:
    static void registerScreens();
};
