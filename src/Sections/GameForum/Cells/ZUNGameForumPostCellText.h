#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSAttributedString;
class RichTextLayout;

// Texts the forum's post rows share.

// The count in the forum sheet's flowerCountMutiplicationFormatString (its
// first "%ld" replaced by the number; a format without one shows as it
// stands, as printf would). Used by the rows, the tags, the composer and the
// reward picker. Main thread (it reads the shared style sheet).
std::string ZUNGameForumFlowerCountText(std::int64_t count);

// A post title as rows show it: fontOfH3, colorOfDarkerText, emoji tags as
// inline images. Main thread only (emoji attachments are views).
std::shared_ptr<NSAttributedString> ZUNGameForumPostTitleText(const std::optional<std::string>& title);

// That title laid out in a container `width` wide, at most `rows` rows.
std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleLayout(const std::optional<std::string>& title,
                                                                  CGFloat width, std::size_t rows);

// The same layout for measuring only: its lines and sizes are the shown
// one's, but its emoji attachments carry no views or images to show.
std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleMeasuringLayout(const std::optional<std::string>& title,
                                                                           CGFloat width, std::size_t rows);

// That layout's bounding size (the shown title's), measured in a text kept
// for measuring and filled again for every title: what a row's height needs,
// without a layout or text made for it. Main thread only.
CGSize ZUNGameForumPostTitleMeasuredSize(std::string_view title, CGFloat width, std::size_t rows);
