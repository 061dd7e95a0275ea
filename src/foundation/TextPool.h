#pragma once

#include "foundation/ObjPool.h"
#include "platform/ui/TextMesh.h"

// A pool of world-space texts (floating numbers).
class TextPool : public ObjPool<plat::TextMesh> {};
