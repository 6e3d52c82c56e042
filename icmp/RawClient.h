#pragma once
// The raw socket with its settings public; it adds nothing else.
#include "icmp/RawBase.h"

class TRawClient : public TRawBase {};
