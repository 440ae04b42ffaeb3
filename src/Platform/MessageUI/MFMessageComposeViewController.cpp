/*
 * Keeps one process-wide answer to whether text can be sent and reports a composer's outcome to
 * its delegate, at most once per composer.
 */
#include "Platform/MessageUI/MFMessageComposeViewController.h"

#include <atomic>

namespace {
std::atomic<bool>& messageComposerCanSendText() {
    static std::atomic<bool> can{false};
    return can;
}
}  // namespace

bool MFMessageComposeViewController::canSendText() {
    return messageComposerCanSendText().load();
}

void MFMessageComposeViewController::platformSetCanSendText(bool can) {
    messageComposerCanSendText().store(can);
}

bool MFMessageComposeViewController::simulateFinishWithResult(MessageComposeResult result) {
    if (finished_) return false;
    // Set before the delegate is called, so a nested call from it returns false. A finish without
    // a delegate also uses up the one chance.
    finished_ = true;
    auto delegate = delegate_.lock();
    if (!delegate) return false;
    delegate->messageComposeViewControllerDidFinishWithResult(self<MFMessageComposeViewController>(), result);
    return true;
}
