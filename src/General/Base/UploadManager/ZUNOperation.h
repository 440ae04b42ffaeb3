#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/NSOperationQueue.h"

// An upload operation named by its identifier. A copy has the same
// identifier and the same work and has not run yet.
//
// isInFlight: whether its work still runs. By default from being queued until
// its main returns; an operation whose upload goes on after main returned
// (through callbacks) answers true until it has announced its outcome.
class ZUNOperation : public NSOperation {
public:
    ZUNOperation();
    ~ZUNOperation() override;

    std::string identifier() const;
    void setIdentifier(std::string identifier);

    virtual std::shared_ptr<ZUNOperation> copy() const = 0;
    virtual bool isInFlight() const;

private:
    mutable std::mutex mutex_;
    std::string identifier_;
};
