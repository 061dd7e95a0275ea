#pragma once

#include <string>
#include <typeinfo>

namespace plat {

// The readable name of a type, without its namespaces ("BattleManager", "Image").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf(const T& value) {
    return TypeName(typeid(value));
}

}  // namespace plat
