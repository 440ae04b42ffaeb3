#pragma once
// Opening what a PRXE formation position holds, for the line-up pages and
// lists. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class UIViewController;

// The title of the one-tactic database page.
inline constexpr const char* kZUNPRXETacticDetailTitle = "战法详情";

// The decimal integer an "id" stands for: a whole integer text, or a number's
// integer value; none for anything else.
std::optional<std::int64_t> zunPRXESlotIdentifier(const Json& identifier);
// The general's page (id read as above; nothing when it does not read),
// pushed on the page's navigation controller.
void zunPRXEShowGeneral(const std::shared_ptr<UIViewController>& page, const Json& identifier,
                        const std::optional<std::string>& name);
// The tactic database restricted to that one tactic, titled "战法详情", pushed.
void zunPRXEShowTactic(const std::shared_ptr<UIViewController>& page, const Json& identifier);
// The first slot of the list whose "pos" is the position: a general at
// positions 1, 5, 9 (position mod 4 = 1), a tactic elsewhere; nothing for a
// negative position or when no slot holds it.
void zunPRXEShowSlot(const std::shared_ptr<UIViewController>& page, const Json& lineup, long position);
