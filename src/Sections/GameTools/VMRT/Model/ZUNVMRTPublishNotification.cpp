#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"

#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"

namespace {

Json vmrtPublishUserInfo(const std::shared_ptr<ZUNVMRTPublishModel>& model) {
    return Json{{ZUNVMRTSimulatorPublishModelNotificationUserInfoKey, model ? model->JSONForUpload() : Json()}};
}

}  // namespace

ZUNVMRTSimulatorPublishModelNote::ZUNVMRTSimulatorPublishModelNote(std::shared_ptr<ZUNVMRTPublishModel> model)
    : NSNotification(ZUNVMRTSimulatorPublishModelNotification, nullptr, vmrtPublishUserInfo(model)),
      publishModel_(std::move(model)) {}

ZUNVMRTSimulatorPublishModelNote::~ZUNVMRTSimulatorPublishModelNote() = default;

void ZUNVMRTSimulatorPublishModelNote::post(const std::shared_ptr<ZUNVMRTPublishModel>& model) {
    NSNotificationCenter::defaultCenter()->postNotification(std::make_shared<ZUNVMRTSimulatorPublishModelNote>(model));
}

std::shared_ptr<ZUNVMRTPublishModel> ZUNVMRTSimulatorPublishModelNote::publishModelFromNotification(
    const NSNotification& notification) {
    const auto* note = dynamic_cast<const ZUNVMRTSimulatorPublishModelNote*>(&notification);
    return note ? note->publishModel() : nullptr;
}
