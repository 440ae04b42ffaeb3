#include "AppHost/AppHostPictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIView.h"

namespace {
void picturesWritePNG(const std::shared_ptr<UIImage>& picture, const std::filesystem::path& file) {
    const auto png = picture ? UIImagePNGRepresentation(picture) : std::nullopt;
    if (!png) throw std::runtime_error("the picture cannot be written as PNG");
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

int picturesHeightFor(const UIImage& picture, int width) {
    const CGSize pixels = picture.pixelSize();
    return std::max(1, static_cast<int>(std::lround(pixels.height * width / pixels.width)));
}
}  // namespace

std::shared_ptr<UIImage> AppHostPictures::scaled(const std::shared_ptr<UIImage>& picture, int width) {
    if (!picture || width < 1) return nullptr;
    const CGSize pixels = picture->pixelSize();
    if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
    const int height = picturesHeightFor(*picture, width);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), true, 1);
    picture->drawInRect(CGRectMake(0, 0, width, height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::pair<int, int> AppHostPictures::write(const std::shared_ptr<UIImage>& picture, const std::filesystem::path& file,
                                           const std::string& name, std::optional<int> width) {
    if (!picture) throw std::runtime_error("no picture to write");
    auto written = picture;
    if (width) {
        if (*width < 1) throw std::invalid_argument("the width must be a number of pixels above 0");
        if (*width < picture->pixelSize().width) written = scaled(picture, *width);
    }
    picturesWritePNG(written, file);
    if (!width) {
        // Kept as PNG, decoded only while a sheet is drawn: a session of many
        // pictures would otherwise hold their pixels to its end.
        const bool wide = picture->pixelSize().width > kKeptWidth;
        const auto png = UIImagePNGRepresentation(wide ? scaled(picture, kKeptWidth) : picture);
        if (!png) throw std::runtime_error("the picture cannot be kept as PNG");
        const auto same = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.name == name; });
        if (same != kept_.end())
            same->png = *png;
        else
            kept_.push_back({name, *png});
    }
    const CGSize size = written->pixelSize();
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

std::size_t AppHostPictures::keptCount(const std::set<std::string>& without) const {
    return static_cast<std::size_t>(
        std::count_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return !without.contains(kept.name); }));
}

std::shared_ptr<UIImage> AppHostPictures::contactSheet(int width, std::optional<int> wantedColumns,
                                                       const std::set<std::string>& without) const {
    std::vector<const Kept*> shown;
    for (const auto& kept : kept_)
        if (!without.contains(kept.name)) shown.push_back(&kept);
    if (shown.empty() || width < 1) return nullptr;
    // As many columns as the width takes at kKeptWidth points each (the
    // sheet is drawn at one pixel a point), no more than there are
    // pictures; a sheet of few pictures is only as wide as they need.
    constexpr double kGap = 12;
    constexpr double kLabel = 26;
    const int count = static_cast<int>(shown.size());
    const int fitting = static_cast<int>(std::ceil((width - kGap) / (kKeptWidth + kGap)));
    const int columns = std::clamp(wantedColumns.value_or(fitting), 1, std::max(count, 1));
    const double cell = std::min<double>(kKeptWidth, std::floor((width - kGap * (columns + 1)) / columns));
    if (cell < 1) return nullptr;
    // A name fits its column: some nine points of width a character.
    const double fontSize = std::clamp(std::floor(cell / 10), 8.0, 15.0);
    width = static_cast<int>(std::min<double>(width, kGap + columns * (cell + kGap)));
    std::vector<std::shared_ptr<UIImage>> pictures;  // decoded for this sheet only
    double tallest = 0;
    for (const auto* kept : shown) {
        pictures.push_back(UIImage::imageWithData(kept->png, 1));
        if (!pictures.back()) return nullptr;
        tallest = std::max<double>(tallest, picturesHeightFor(*pictures.back(), int(cell)));
    }
    const int rows = static_cast<int>((shown.size() + columns - 1) / columns);
    const double height = kGap + rows * (tallest + kLabel + kGap);

    auto sheet = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    sheet->setBackgroundColor(UIColor::whiteColor());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const double x = kGap + static_cast<double>(i % columns) * (cell + kGap);
        const double y = kGap + static_cast<double>(i / columns) * (tallest + kLabel + kGap);
        const double pictureHeight = picturesHeightFor(*pictures[i], int(cell));
        auto picture = std::make_shared<UIImageView>(CGRectMake(x, y, cell, pictureHeight));
        picture->setImage(pictures[i]);
        sheet->addSubview(picture);
        auto name = std::make_shared<UILabel>(CGRectMake(x, y + tallest + 2, cell, kLabel - 4));
        name->setText(shown[i]->name);
        name->setFont(UIFont::systemFontOfSize(fontSize));
        name->setTextColor(UIColor::darkGrayColor());
        name->setTextAlignment(NSTextAlignmentCenter);
        sheet->addSubview(name);
    }
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), true, 1);
    drawViewHierarchyInRect(sheet, CGRectMake(0, 0, width, height), true);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
