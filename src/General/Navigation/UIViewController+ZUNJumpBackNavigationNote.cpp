#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"

#include "Platform/UIKit/UIViewController.h"

namespace {

const char kJumpBackNavigationNoteKey = 0;
const char kJumpBackWillTakeSnapshotKey = 0;
const char kJumpBackWillAppearKey = 0;

std::function<void()> jumpBackNoteBlock(UIViewController& controller, const void* key) {
    auto* block = controller.associatedValue<std::function<void()>>(key);
    return block ? *block : nullptr;
}

void setJumpBackNoteBlock(UIViewController& controller, const void* key, std::function<void()> block) {
    if (block)
        controller.setAssociatedObject(key, std::move(block));
    else
        controller.setAssociatedObject(key, {});
}

}  // namespace

std::optional<std::string> zun_jumpBackNavigationNote(UIViewController& controller) {
    auto* note = controller.associatedValue<std::string>(&kJumpBackNavigationNoteKey);
    if (!note) return std::nullopt;
    return *note;
}

void setZun_jumpBackNavigationNote(UIViewController& controller, const std::optional<std::string>& note) {
    if (note && !note->empty())
        controller.setAssociatedObject(&kJumpBackNavigationNoteKey, *note);
    else
        controller.setAssociatedObject(&kJumpBackNavigationNoteKey, {});
}

std::function<void()> zun_jumpBackWillTakeSnapshot(UIViewController& controller) {
    return jumpBackNoteBlock(controller, &kJumpBackWillTakeSnapshotKey);
}

void setZun_jumpBackWillTakeSnapshot(UIViewController& controller, std::function<void()> block) {
    setJumpBackNoteBlock(controller, &kJumpBackWillTakeSnapshotKey, std::move(block));
}

std::function<void()> zun_jumpBackWillAppear(UIViewController& controller) {
    return jumpBackNoteBlock(controller, &kJumpBackWillAppearKey);
}

void setZun_jumpBackWillAppear(UIViewController& controller, std::function<void()> block) {
    setJumpBackNoteBlock(controller, &kJumpBackWillAppearKey, std::move(block));
}

std::string ZUNJumpBackPageName(UIViewController& controller, bool titleFirst) {
    const auto title = controller.title();
    const auto note = zun_jumpBackNavigationNote(controller);
    if (titleFirst) {
        if (title && !title->empty()) return *title;
        return note.value_or("");
    }
    if (note && !note->empty()) return *note;
    return title.value_or("");
}
