/*
 * Raises negative sizes to 0 before the base stores them: -5 by 20 becomes 0 by 20.
 */
#include "platform/ui/Texture2D.h"

#include <algorithm>

namespace plat {

Texture2D::Texture2D(std::string name, int width, int height)
    : Texture(std::move(name), std::max(0, width), std::max(0, height)) {}

}  // namespace plat
