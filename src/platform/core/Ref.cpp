/*
 * Turns a dereference of an absent Ref into a NullReferenceError naming its static type.
 */
#include "platform/core/Ref.h"

namespace plat::detail {

void ThrowDestroyedRef(const std::type_info& type) {
    throw NullReferenceError("The object of type " + TypeName(type) + " has been destroyed or was never set");
}

}  // namespace plat::detail
