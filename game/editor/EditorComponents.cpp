/*
 * Pairs each editor component class with the string that templates use for it. A new editor
 * component needs its own line here, and changing a string breaks the templates that still use the
 * old one.
 */
#include "game/editor/EditorComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/editor/EditorBlock.h"
#include "game/editor/EditorPipeTpl.h"
#include "game/editor/LineControl.h"
#include "game/editor/SaveFile.h"
#include "game/editor/TableUnit.h"
#include "game/editor/UIEditor.h"

void RegisterEditorComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UIEditor>("UIEditor");
    ComponentRegistry::Register<EditorBlock>("EditorBlock");
    ComponentRegistry::Register<EditorPipeTpl>("EditorPipeTpl");
    ComponentRegistry::Register<SaveFile>("SaveFile");
    ComponentRegistry::Register<TableUnit>("TableUnit");
    ComponentRegistry::Register<LineControl>("LineControl");
}
