#include "General/Base/UploadManager/ZUNOperation.h"

ZUNOperation::ZUNOperation() = default;
ZUNOperation::~ZUNOperation() = default;

std::string ZUNOperation::identifier() const {
    std::lock_guard lock(mutex_);
    return identifier_;
}

void ZUNOperation::setIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    identifier_ = std::move(identifier);
}

bool ZUNOperation::isInFlight() const {
    return isExecuting();
}
