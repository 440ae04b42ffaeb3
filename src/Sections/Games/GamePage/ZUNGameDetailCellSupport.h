#pragma once
#include <optional>
#include <string>

#include "General/Additions/NSURL+ZUNText.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"

// The cells' pictures wait behind the dark placeholder of this size class.
inline constexpr ZUNDefaultPlaceholderSize kZUNGameDetailCellPlaceholderSize = 2;
