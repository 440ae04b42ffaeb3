#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIButton;
class UIView;

// What the album browser's bottom bar shows: the object its buttons act on
// and the object's like, bookmark and comment state. The browser owns it,
// changes it and asks the bar to show it again (updateData).
struct ZUNAlbumOperationState {
    std::optional<std::string> identifier;
    std::optional<std::string> targetType;
    bool liked = false;
    bool bookmarked = false;
    std::int64_t likeCount = 0;
    std::int64_t commentCount = 0;
    bool canNotBeLiked = false;
};

// The bar of equally wide buttons under an album's photos, as the browser
// uses it: button types "comment", "bookmark", "like" and anything else for
// share, in bar order, each with its action (called with the tapped button)
// and its enabled flag. The bar itself is the display walls' operation bar;
// the launch installs its maker (ZUNAlbumOperationBarServices).
class ZUNAlbumOperationBar {
public:
    using ButtonBlock = std::function<void(const std::shared_ptr<UIButton>&)>;
    virtual ~ZUNAlbumOperationBar() = default;
    virtual std::shared_ptr<UIView> view() const = 0;
    // Shows the state again.
    virtual void updateData(const ZUNAlbumOperationState& state) = 0;
};

struct ZUNAlbumOperationBarServices {
    using Maker = std::function<std::shared_ptr<ZUNAlbumOperationBar>(
        CGRect frame, const ZUNAlbumOperationState& state, const std::vector<std::string>& types,
        std::vector<ZUNAlbumOperationBar::ButtonBlock> blocks, std::vector<bool> enabled, long style)>;
    // Null until installed: the browser then shows ZUNAlbumOperationBarNotAvailable in the bar's place.
    Maker makeOperationBar;
    static ZUNAlbumOperationBarServices& shared();
};

inline constexpr const char* ZUNAlbumOperationBarNotAvailable = "not available: operation bar";

// A view a 3D-touch peek at an album came from, as the album's peek actions
// use it: a display-wall photo cell adopts it (its wall's name, its picture's
// path, and its like, comment and share actions).
class ZUNAlbumPeekSource {
public:
    virtual ~ZUNAlbumPeekSource() = default;
    virtual std::optional<std::string> peekWallName() const = 0;
    virtual std::optional<std::string> peekPicturePath() const = 0;
    virtual void peekLike() = 0;
    virtual void peekComment() = 0;
    // The cell's share action with its share button.
    virtual void peekShare() = 0;
};
