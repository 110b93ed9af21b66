#pragma once

#include <memory>

#include "engine/core/FieldMetadata.h"

namespace widgets {

// Marks a field that the editor shows but does not let the designer change. It has no effect at
// run time: a template may still set the field.
class EditorReadOnlyAttribute : public engine::FieldAttribute {
public:
    // The one marker that field tables share.
    static std::shared_ptr<const engine::FieldAttribute> Marker() {
        static const auto marker = std::make_shared<const EditorReadOnlyAttribute>();
        return marker;
    }
};

}  // namespace widgets
