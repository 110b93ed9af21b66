#pragma once

namespace engine {

// Registers every UI component type with the component registry (so templates can carry
// them) and the drawing-asset loaders with the resources. Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
