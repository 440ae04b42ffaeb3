#pragma once
// The hand-over of a composed build from the publish page to the player's
// own build list: "ZUNVMRTSimulatorPublishModelNotification" on the default
// centre, with no object; its user info holds the record under
// "ZUNVMRTSimulatorPublishModelNotificationUserInfoKey" (as the upload body
// in the JSON user info, and as the record itself, which the list reads with
// publishModelFromNotification). Posted and delivered on the main thread.

#include <memory>

#include "Platform/Foundation/NSNotificationCenter.h"

class ZUNVMRTPublishModel;

inline constexpr const char* ZUNVMRTSimulatorPublishModelNotification = "ZUNVMRTSimulatorPublishModelNotification";
inline constexpr const char* ZUNVMRTSimulatorPublishModelNotificationUserInfoKey =
    "ZUNVMRTSimulatorPublishModelNotificationUserInfoKey";

class ZUNVMRTSimulatorPublishModelNote : public NSNotification {
public:
    explicit ZUNVMRTSimulatorPublishModelNote(std::shared_ptr<ZUNVMRTPublishModel> model);
    ~ZUNVMRTSimulatorPublishModelNote() override;

    const std::shared_ptr<ZUNVMRTPublishModel>& publishModel() const { return publishModel_; }

    // Posts the record, synchronously: every observer has it when this returns.
    static void post(const std::shared_ptr<ZUNVMRTPublishModel>& model);
    // The record a publish notification carries; none for any other notification.
    static std::shared_ptr<ZUNVMRTPublishModel> publishModelFromNotification(const NSNotification& notification);

private:
    std::shared_ptr<ZUNVMRTPublishModel> publishModel_;
};
