#pragma once

#include <array>
#include <vector>

#include "engine/core/FieldMetadata.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace widgets {

// An image drawn as a frame around a rectangular hole: the eight cells around the hole show the
// sprite's matching nine-slice corners and edges stretched over them; the centre slice is never
// drawn, and what lies behind shows through the hole. Everything else (sprite, colour, layout,
// the pointer test, which knows nothing of the hole) is the plain image's.
//
// The hole's edges are held within the frame's outer edges, so no cell comes out inverted or
// reaches outside the image.
class ImageWithHole : public engine::Image {
public:
    ImageWithHole() = default;
    ImageWithHole(const ImageWithHole& other);

    // Centre of the hole in the graphic's local coordinates (origin at the pivot), and its full
    // size, in the rectangle's units. Plain fields: a change needs SetVerticesDirty().
    engine::Vector2 Center{0.0f, 0.0f};
    float Height = 200.0f;
    float Width = 100.0f;
    // Corner rounding of the hole, used by RoundRect only; TriangleNum is 1..20 in the editor.
    float Radius = 0.0f;
    int TriangleNum = 0;

    static constexpr int kMinTriangleNum = 1;
    static constexpr int kMaxTriangleNum = 20;

    void OnPopulateMesh(engine::VertexHelper& vh) override;

    // The editor's table of the fields: the range of TriangleNum.
    static std::vector<engine::FieldInfo> EditorFields();

    // Fields (besides the image's): Center, Height, Width, Radius, TriangleNum (held within
    // 1..20 by the template loader, with a warning).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;

private:
    friend struct ImageWithHoleTestPeer;

    // One cell: four vertices (min, min-x/max-y, max, max-x/min-y) and two clockwise triangles.
    static void AddQuad(engine::VertexHelper& vh, engine::Vector2 posMin, engine::Vector2 posMax,
                        engine::Color32 color, engine::Vector2 uvMin, engine::Vector2 uvMax);
    // Borders (left, bottom, right, top) scaled from the image's own rectangle to `adjustedRect`
    // and shrunk so that the two of an axis never exceed its size.
    engine::SpriteBorder GetAdjustedBorders(engine::SpriteBorder border, const engine::Rect& adjustedRect) const;
    // Appends rounded corners to a builder that holds exactly the frame; adds nothing when
    // TriangleNum < 1. The rebuild does not call it: holes have square corners.
    void RoundRect(engine::VertexHelper& vh) const;

    // The frame's position and texture stops, rewritten by every rebuild (game thread only).
    static inline std::array<engine::Vector2, 4> s_VertScratch{};
    static inline std::array<engine::Vector2, 4> s_UVScratch{};
};

}  // namespace widgets
