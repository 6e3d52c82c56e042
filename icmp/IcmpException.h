#pragma once
// The echo client's own failure; the socket layer's are in platform/net/NetException.h.
#include "platform/net/NetException.h"

QP_DECLARE_EXCEPTION(EIcmpException, ENetException);
