#include "Platform/UIKit/PlatformAlertRecorder.h"

#include <algorithm>

namespace {
struct State {
    std::vector<PlatformAlertRecord> shown;
    std::vector<std::shared_ptr<PlatformRecordedAlert>> visible;
};

State& alertRecorderState() {
    static State s;
    return s;
}
}  // namespace

void PlatformAlertRecorder::alertShown(const std::shared_ptr<PlatformRecordedAlert>& alert) {
    if (!alert) return;
    auto& s = alertRecorderState();
    if (std::find(s.visible.begin(), s.visible.end(), alert) != s.visible.end()) return;
    s.shown.push_back(alert->alertRecord());
    s.visible.push_back(alert);
}

void PlatformAlertRecorder::alertGone(const PlatformRecordedAlert* alert) {
    auto& visible = alertRecorderState().visible;
    visible.erase(std::remove_if(visible.begin(), visible.end(), [&](const auto& a) { return a.get() == alert; }),
                  visible.end());
}

std::vector<PlatformAlertRecord> PlatformAlertRecorder::shownAlerts() {
    return alertRecorderState().shown;
}

std::vector<std::shared_ptr<PlatformRecordedAlert>> PlatformAlertRecorder::visibleAlerts() {
    return alertRecorderState().visible;
}

std::shared_ptr<PlatformRecordedAlert> PlatformAlertRecorder::frontmostAlert() {
    const auto& visible = alertRecorderState().visible;
    return visible.empty() ? nullptr : visible.back();
}

bool PlatformAlertRecorder::tapButtonAtIndex(long index) {
    auto alert = frontmostAlert();
    return alert && alert->tapButtonAtIndex(index);
}
