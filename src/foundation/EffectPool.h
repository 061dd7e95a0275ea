#pragma once

#include "foundation/ObjPool.h"
#include "platform/fx/ParticleSystem.h"

// A pool of particle effects.
class EffectPool : public ObjPool<plat::ParticleSystem> {};
