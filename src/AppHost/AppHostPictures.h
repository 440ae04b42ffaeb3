#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"

class UIImage;

// The pictures a session takes (`shot`): written as PNG, full size or scaled
// down to a width; the full-size ones are kept, small and as PNG, for one
// contact sheet of them (`contact-sheet`): each under its name, in the order
// taken; a name taken again shows its latest picture, in its first place.
// Main thread.
class AppHostPictures {
public:
    // The widest a picture is kept for the sheet, in pixels.
    static constexpr int kKeptWidth = 250;

    // Writes the picture to the file (its folder made when missing), scaled
    // to `width` pixels wide (its aspect kept) when given; a full-size picture
    // is kept for the sheet under `name`. Answers the size written, or throws
    // std::runtime_error saying why not.
    std::pair<int, int> write(const std::shared_ptr<UIImage>& picture, const std::filesystem::path& file,
                              const std::string& name, std::optional<int> width);

    // The kept pictures on a grid at most `width` pixels wide, white, each
    // with its name under it: `columns` of them a row, or as many columns of
    // kKeptWidth as the width takes; those named in `without` left out; null
    // while none is on it.
    std::shared_ptr<UIImage> contactSheet(int width, std::optional<int> columns = std::nullopt,
                                          const std::set<std::string>& without = {}) const;
    // How many pictures are kept, less those named in `without`.
    std::size_t keptCount(const std::set<std::string>& without = {}) const;

    // The picture drawn into `width` × proportional height pixels (scale 1);
    // null for a picture without pixels or a width below 1.
    static std::shared_ptr<UIImage> scaled(const std::shared_ptr<UIImage>& picture, int width);

private:
    struct Kept {
        std::string name;
        NSData png;  // the picture, at most kKeptWidth wide
    };
    std::vector<Kept> kept_;
};
