#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/store/Product.h"

namespace plat::store {

// The products to register with the store, in the order added.
class ConfigurationBuilder {
  public:
    struct Entry {
        std::string id;
        ProductType type;
    };

    // A new, empty configuration for the standard store.
    static ConfigurationBuilder Instance() { return {}; }

    // A repeated id keeps its first place and takes the new type.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<Entry>& Products() const { return products_; }

  private:
    std::vector<Entry> products_;
};

}  // namespace plat::store
