#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class NSAttributedString;
class RichTextLayout;

// Texts the forum's post rows share.

// The count in the forum sheet's flowerCountMutiplicationFormatString (its
// first "%ld" replaced by the number; a format without one gets the number
// appended).
std::string ZUNGameForumFlowerCountText(std::int64_t count);

// A post title as rows show it: fontOfH3, colorOfDarkerText, emoji tags as
// inline images. Main thread only (emoji attachments are views).
std::shared_ptr<NSAttributedString> ZUNGameForumPostTitleText(const std::optional<std::string>& title);

// That title laid out in a container `width` wide, at most `rows` rows.
std::shared_ptr<const RichTextLayout> ZUNGameForumPostTitleLayout(const std::optional<std::string>& title,
                                                                  CGFloat width, std::size_t rows);
