#pragma once
#include "Platform/CoreGraphics/UIGeometry.h"

class UIButton;

// Sets a button's title, image and content insets, each only when it
// differs: buttons that compute their insets during layout would otherwise
// ask for another layout pass after every pass.
void zun_setButtonEdgeInsetsIfChanged(UIButton& button, UIEdgeInsets title, UIEdgeInsets image, UIEdgeInsets content);
