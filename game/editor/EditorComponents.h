#pragma once

// Makes the level generators' component types known to templates under their class names:
// UIEditor, EditorBlock, EditorPipeTpl, SaveFile, TableUnit, LineControl. Safe to call more
// than once.
void RegisterEditorComponents();
