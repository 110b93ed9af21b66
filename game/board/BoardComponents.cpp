/*
 * Ties the board's component types to the names templates use for them. PipeAttribute also
 * publishes its editor fields, and AniEvent a callable message.
 */
#include "game/board/BoardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Messages.h"
#include "game/board/AniEvent.h"
#include "game/board/CapsuleCollision2D.h"
#include "game/board/DrawColliderLine.h"
#include "game/board/GameContent.h"
#include "game/board/ItemDrags.h"
#include "game/board/PhysicalCollision.h"
#include "game/board/PipeAttribute.h"
#include "game/board/UIGameTips.h"

void RegisterBoardComponents() {
    engine::ComponentRegistry::Register<PipeAttribute>("PipeAttribute");
    // The type name has to match the one registered just above, since it links the fields to the
    // component.
    engine::FieldMetadata::Register("PipeAttribute", PipeAttribute::EditorFields());
    engine::ComponentRegistry::Register<ItemDrags>("ItemDrags");
    engine::ComponentRegistry::Register<GameContent>("GameContent");
    engine::ComponentRegistry::Register<UIGameTips>("UIGameTips");
    engine::ComponentRegistry::Register<CapsuleCollision2D>("CapsuleCollision2D");
    engine::ComponentRegistry::Register<PhysicalCollision>("PhysicalCollision");
    engine::ComponentRegistry::Register<DrawColliderLine>("DrawColliderLine");
    engine::ComponentRegistry::Register<AniEvent>("AniEvent");
    // Registered by name, so an animation event can call Play with its text argument.
    engine::Messages::Register<AniEvent>("Play", &AniEvent::Play);
}
