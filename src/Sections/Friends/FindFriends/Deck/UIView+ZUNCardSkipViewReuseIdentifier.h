#pragma once
#include <optional>
#include <string>

class UIView;

// The reuse identifier a card deck (ZUNCardSkipView) pools a content view
// under, kept with the view as an associated value (a copy of the text).
// None until set. Main thread only, like the views.
std::optional<std::string> zun_cardSkipViewReuseIdentifier(UIView& view);
void zun_setCardSkipViewReuseIdentifier(UIView& view, std::optional<std::string> identifier);
