#pragma once
// The raw socket with its settings public; it adds nothing else.
#include "icmp/IdRawBase.h"

class TIdRawClient : public TIdRawBase {};
