#pragma once
#include "Platform/Foundation/NSError.h"
#include "Wrenlet/XMPP/XMPPElement.h"

class XMPPMultimediaMessage;

// What the image-message module tells its listeners; every call optional,
// each on the listener's own queue. The synchronisation module listens to
// the failure (a thumbnail that could not be fetched).
class XMPPMultimediaMessageDelegate {
public:
    virtual ~XMPPMultimediaMessageDelegate() = default;
    virtual void xmppMultimediaMessageDidUploadMessage(XMPPMultimediaMessage&, XMPPElement::Ptr /*message*/,
                                                       float /*progress*/) {}
    virtual void xmppMultimediaMessageDidDownloadMessage(XMPPMultimediaMessage&, XMPPElement::Ptr /*message*/,
                                                         float /*progress*/) {}
    virtual void xmppMultimediaMessageDidFailToReceiveMessage(XMPPMultimediaMessage&, XMPPElement::Ptr /*message*/,
                                                              NSErrorPtr /*error*/) {}
};
