/*
 * Ties the widget classes to the string names that screen templates use for them, then supplies
 * the editor's field tables. One call runs component types, scratch shaders and field metadata in
 * that order, keeping no state here: the results go to the engine's registries.
 */
#include "widgets/WidgetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldMetadata.h"
#include "widgets/FrameAnimator.h"
#include "widgets/FrameController.h"
#include "widgets/GuaCaiPiao.h"
#include "widgets/HollowOutMask.h"
#include "widgets/ImageWithHole.h"
#include "widgets/MainScrollView.h"
#include "widgets/MaskController.h"
#include "widgets/PinchZoom.h"
#include "widgets/Poly.h"
#include "widgets/QovRichText.h"
#include "widgets/ScratchShaders.h"
#include "widgets/ScrollView.h"
#include "widgets/UIAnimator.h"

void RegisterWidgetComponents() {
    using engine::ComponentRegistry;
    // The string is the key, separate from the C++ type: a renamed class can keep its old string,
    // while a changed string no longer matches templates that carry the old one.
    ComponentRegistry::Register<widgets::FrameAnimator>("FrameAnimator");
    ComponentRegistry::Register<widgets::FrameController>("FrameController");
    ComponentRegistry::Register<widgets::GuaCaiPiao>("GuaCaiPiao");
    ComponentRegistry::Register<widgets::HollowOutMask>("HollowOutMask");
    ComponentRegistry::Register<widgets::ImageWithHole>("ImageWithHole");
    ComponentRegistry::Register<widgets::MainScrollView>("MainScrollView");
    ComponentRegistry::Register<widgets::MaskController>("MaskController");
    ComponentRegistry::Register<widgets::PinchZoom>("PinchZoom");
    ComponentRegistry::Register<widgets::QovRichText>("QovRichText");
    ComponentRegistry::Register<widgets::poly>("poly");
    ComponentRegistry::Register<widgets::ScrollView>("ScrollView");
    ComponentRegistry::Register<widgets::UIAnimator>("UIAnimator");
    widgets::RegisterScratchShaders();

    using engine::FieldMetadata;
    // Keys repeat the component names above; widgets without a line here, such as PinchZoom, get
    // no table from this function.
    FieldMetadata::Register("FrameAnimator", widgets::FrameAnimator::EditorFields());
    FieldMetadata::Register("GuaCaiPiao", widgets::GuaCaiPiao::EditorFields());
    FieldMetadata::Register("ImageWithHole", widgets::ImageWithHole::EditorFields());
    FieldMetadata::Register("UIAnimator", widgets::UIAnimator::EditorFields());
    // A step struct and an enum, not components, so they appear only here, with tables supplied by
    // UIAnimator.
    FieldMetadata::Register("UIEffect", widgets::UIAnimator::EffectEditorFields());
    FieldMetadata::Register("UIAnimatorCallbackType", widgets::UIAnimator::CallbackTypeEditorFields());
}
