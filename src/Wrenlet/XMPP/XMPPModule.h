#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/XMPP/XMPPStream.h"

// The base of the stream's modules. A module runs on its own serial queue
// and listens to the stream there; activating it adds it to the stream's
// listeners and modules, deactivating takes it off again. A module listens
// to another by adding itself as that module's listener (each module keeps
// its own multicast delegate of its own listener type).
class XMPPModule : public NSObject, public XMPPStreamDelegate {
public:
    explicit XMPPModule(const std::string& queueLabel);
    ~XMPPModule() override;

    // False when already active on a stream.
    virtual bool activate(const std::shared_ptr<XMPPStream>& stream);
    virtual void deactivate();

    std::shared_ptr<XMPPStream> xmppStream() const;
    dispatch_queue_t moduleQueue() const { return moduleQueue_; }

protected:
    // Runs block on the module queue and waits, or at once when already there.
    void onModuleQueue(const dispatch_block_t& block) const;
    bool isOnModuleQueue() const;

private:
    dispatch_queue_t moduleQueue_;
    std::string label_;
    mutable std::mutex mutex_;
    std::weak_ptr<XMPPStream> stream_;
};
