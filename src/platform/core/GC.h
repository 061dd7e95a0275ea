#pragma once

namespace plat {

// A forced collection does nothing here: memory is reclaimed as the last handle goes.
struct GC {
    static void Collect() {}
};

}  // namespace plat
