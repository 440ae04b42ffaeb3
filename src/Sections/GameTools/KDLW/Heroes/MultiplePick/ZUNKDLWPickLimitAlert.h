#pragma once

#include <cstddef>
#include <string>

// The refusal of a pick beyond the maximum, shared by the multiple-hero
// picker and its search: an alert without title, "最多只能选择<n>个武将哦" and
// the single button "我知道了". Main thread only.
std::string ZUNKDLWPickLimitMessage(std::size_t maximum);
void ZUNKDLWShowPickLimitAlert(std::size_t maximum);
