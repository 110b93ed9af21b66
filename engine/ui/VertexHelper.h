#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// One vertex of a UI mesh: position in the graphic's local space (origin at its pivot, y up),
// 8-bit colour, texture coordinate (v measured from the image's bottom, as sprite UVs are).
struct UIVertex {
    Vector3 position{};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0{};
};

// Mesh colours are 8-bit: each channel clamped to 0..1, times 255, rounded to the nearest
// integer with halves going to the even neighbour.
Color32 ToColor32(Color c);
Color ToColor(Color32 c);

// A finished UI mesh: vertices and a triangle list of indices into them.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Builds a graphic's mesh: vertices are added one by one and triangles refer to them by index.
// Graphics fill it in their mesh rebuild; effects may read it back and change it.
class VertexHelper {
public:
    VertexHelper() = default;
    // Starts from an existing mesh.
    explicit VertexHelper(const UIMesh& mesh);

    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector3 position, Color32 color, Vector2 uv0);
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    // Indices must refer to vertices already added; a bad index is ignored (and logged once per
    // helper) rather than producing a broken mesh.
    void AddTriangle(int i0, int i1, int i2);
    // Four vertices in order around the quad, as two triangles (0,1,2) and (2,3,0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Three vertices per triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    // Read back / change a vertex; out-of-range indices do nothing.
    void PopulateUIVertex(UIVertex& out, int index) const;
    void SetUIVertex(const UIVertex& v, int index);
    // The mesh as a triangle stream (three vertices per triangle).
    void GetUIVertexStream(std::vector<UIVertex>& out) const;

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void FillMesh(UIMesh& mesh) const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    bool badIndexLogged_ = false;
};

}  // namespace engine
