#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextContent.h"

namespace plat {

// A UI text. Nothing is laid out or rendered; the state is what a test reads.
class Text : public Graphic, public TextContent {};

}  // namespace plat
