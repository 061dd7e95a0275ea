/*
 * Demangles a type's name and strips its enclosing namespaces, keeping the raw name when
 * demangling fails.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace plat {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Searches only before the template arguments: "a::Box<b::C>" becomes "Box<b::C>".
    auto end = name.find('<');
    auto cut = name.rfind("::", end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace plat
