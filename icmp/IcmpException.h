#pragma once
// The echo client's own failure; the socket layer's are in platform/NetException.h.
#include "platform/NetException.h"

QP_DECLARE_EXCEPTION(EIcmpException, ENetException);
