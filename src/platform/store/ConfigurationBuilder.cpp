/*
 * Collects products for registration, looking each id up in the list first so that it appears
 * once; returning the builder lets calls be chained.
 */
#include "platform/store/ConfigurationBuilder.h"

#include <algorithm>

namespace plat::store {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    auto same = std::find_if(products_.begin(), products_.end(), [&](const Entry& e) { return e.id == id; });
    if (same != products_.end())
        same->type = type;
    else
        products_.push_back({std::move(id), type});
    return *this;
}

}  // namespace plat::store
