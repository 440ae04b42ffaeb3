#pragma once

#include <functional>
#include <optional>
#include <string>

class UIViewController;

// What a screen leaves for jump-back navigation, kept on the controller:
// - the note: the text shown for the page when it has no title of its own
//   (setting an empty text removes it);
// - will-take-snapshot: run on the main thread just before the page's
//   snapshot, to bring its view into a drawable state;
// - will-appear: run when the page is about to be shown again because it was
//   chosen in the page selector.
// Main thread.
std::optional<std::string> zun_jumpBackNavigationNote(UIViewController& controller);
void setZun_jumpBackNavigationNote(UIViewController& controller, const std::optional<std::string>& note);
std::function<void()> zun_jumpBackWillTakeSnapshot(UIViewController& controller);
void setZun_jumpBackWillTakeSnapshot(UIViewController& controller, std::function<void()> block);
std::function<void()> zun_jumpBackWillAppear(UIViewController& controller);
void setZun_jumpBackWillAppear(UIViewController& controller, std::function<void()> block);

// The page's name for jump-back: its note when it has one, else its title
// (titleFirst: the title when not empty, else the note).
std::string ZUNJumpBackPageName(UIViewController& controller, bool titleFirst);
