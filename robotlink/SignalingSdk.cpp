/*
 * Creates the XMPP back-end without a parent; the caller owns it.
 */
#include "robotlink/SignalingSdk.h"

#include "robotlink/xmpp/XmppSignalingSdk.h"

SignalingSdk *SignalingSdk::create()
{
    return new XmppSignalingSdk;
}
