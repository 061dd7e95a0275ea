/*
 * Maps a field kind to a fixed lower-case word; a value outside the enum gives "unknown" instead
 * of failing.
 */
#include "data/master/MasterSchema.h"

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Text:
            return "text";
        case FieldKind::DateTime:
            return "date-time";
    }
    return "unknown";
}
