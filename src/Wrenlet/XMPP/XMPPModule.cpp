/*
 * Ties a module to one stream at a time and gives it a private serial queue on which the stream's
 * callbacks arrive.
 */
#include "Wrenlet/XMPP/XMPPModule.h"

#include <atomic>

namespace {
// Queue labels must differ, since isOnModuleQueue recognises the queue by label alone: two modules
// named "a" become, say, "a#1" and "a#2".
std::string xmppModuleUniqueLabel(const std::string& label) {
    static std::atomic<unsigned> counter{0};
    return label + "#" + std::to_string(++counter);
}
}  // namespace

XMPPModule::XMPPModule(const std::string& queueLabel)
    : moduleQueue_(dispatch_queue_create(xmppModuleUniqueLabel(queueLabel), DISPATCH_QUEUE_SERIAL)),
      label_(moduleQueue_->label()) {}

XMPPModule::~XMPPModule() = default;

bool XMPPModule::activate(const std::shared_ptr<XMPPStream>& stream) {
    if (!stream) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stream that has been destroyed no longer counts, so the module can be activated again
        // without deactivate.
        if (stream_.lock()) return false;
        stream_ = stream;
    }
    auto me = self<XMPPModule>();
    stream->registerModule(me);
    stream->addDelegate(std::static_pointer_cast<XMPPStreamDelegate>(me), moduleQueue_);
    return true;
}

void XMPPModule::deactivate() {
    std::shared_ptr<XMPPStream> stream;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the stream out under the lock makes a repeated call find null and do nothing.
        stream = stream_.lock();
        stream_.reset();
    }
    if (!stream) return;
    stream->removeDelegate(this);
    stream->unregisterModule(this);
}

std::shared_ptr<XMPPStream> XMPPModule::xmppStream() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stream_.lock();
}

bool XMPPModule::isOnModuleQueue() const {
    return dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL) == label_;
}

void XMPPModule::onModuleQueue(const dispatch_block_t& block) const {
    // dispatch_sync onto the serial queue already running this code would deadlock.
    if (isOnModuleQueue())
        block();
    else
        dispatch_sync(moduleQueue_, block);
}
