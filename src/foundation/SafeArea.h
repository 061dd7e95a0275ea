#pragma once

#include "platform/core/Component.h"

// Marks the UI object that the screen's safe area applies to; it does nothing by itself.
class SafeArea : public plat::Component {};
