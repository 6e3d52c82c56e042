#pragma once
// The echo client's own failure; the socket layer's are in platform/IdException.h.
#include "platform/IdException.h"

QP_DECLARE_EXCEPTION(EIdIcmpException, EIdException);
