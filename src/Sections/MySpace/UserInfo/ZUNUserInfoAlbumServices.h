#pragma once

#include <functional>
#include <memory>

class UIViewController;
class ZUNUserInfoTableViewCell;

// The user's album as the profile pages reach it: the album manager and its
// row, which the album part of my space provides and the launch installs.
// Without them the album counts 0 and its row offers "请上传"; a tap shows
// that the album is not available.
struct ZUNUserInfoAlbumServices {
    // The photos in the album, uploading ones included.
    std::function<long()> countOfItem;
    // A new album row holding the album's photos.
    std::function<std::shared_ptr<ZUNUserInfoTableViewCell>()> makeAlbumRow;
    // Opens the album from the page; `picked` runs when photos were added
    // from an empty album (the page then refreshes its row).
    std::function<void(const std::shared_ptr<UIViewController>& from, std::function<void()> picked)> showAlbum;

    static ZUNUserInfoAlbumServices& shared();
};
