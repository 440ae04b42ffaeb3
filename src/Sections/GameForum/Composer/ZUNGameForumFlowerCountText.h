#pragma once
#include <cstdint>
#include <string>

// A flower count as the forum shows it next to the flower icon: the forum
// style sheet's flowerCountMutiplicationFormatString with the count in place
// of its "%ld" (the format itself when it has none). Main thread (it reads the
// shared style sheet).
std::string ZUNGameForumFlowerCountText(std::int64_t count);
