/*
 * Builds and edits indexed triangle meshes, and converts colours between float and 8-bit channels.
 * Vertices go in first and triangles then refer to them; quads and streams add their own vertices
 * and pass through AddTriangle, which checks the indices. An effect can expand the mesh with
 * GetUIVertexStream, change it, Clear the helper and add the stream back.
 */
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::uint8_t Channel(float v) {
    // For example, 0.5 gives 127.5, which becomes 128; 2.0 is clamped and gives 255.
    float c = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::uint8_t>(std::nearbyint(c));
}

}  // namespace

Color32 ToColor32(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Copies the mesh without checking its indices, so they must already refer to its own vertices.
VertexHelper::VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

// Leaves badIndexLogged_ set, so a reused helper stays quiet about further bad indices.
void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0) {
    vertices_.push_back(UIVertex{position, color, uv0});
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    int n = currentVertCount();
    // GetUIVertexStream reads vertices by index without a check and relies on this test.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
        if (!badIndexLogged_) {
            badIndexLogged_ = true;
            Log::Error("VertexHelper: triangle (" + std::to_string(i0) + ", " + std::to_string(i1) + ", " +
                       std::to_string(i2) + ") refers to a missing vertex (" + std::to_string(n) +
                       " vertices); ignored");
        }
        return;
    }
    indices_.push_back(static_cast<std::uint32_t>(i0));
    indices_.push_back(static_cast<std::uint32_t>(i1));
    indices_.push_back(static_cast<std::uint32_t>(i2));
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the vertices are added, so the indices are relative to them: with 4 vertices
    // present, the triangles are (4, 5, 6) and (6, 7, 4).
    int start = currentVertCount();
    for (const UIVertex& v : quad) {
        vertices_.push_back(v);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // An incomplete last triangle is dropped: 8 vertices give 6, so two triangles.
    size_t whole = stream.size() - stream.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        int start = currentVertCount();
        vertices_.push_back(stream[i]);
        vertices_.push_back(stream[i + 1]);
        vertices_.push_back(stream[i + 2]);
        AddTriangle(start, start + 1, start + 2);
    }
}

void VertexHelper::PopulateUIVertex(UIVertex& out, int index) const {
    if (index >= 0 && index < currentVertCount()) {
        out = vertices_[static_cast<size_t>(index)];
    }
}

void VertexHelper::SetUIVertex(const UIVertex& v, int index) {
    if (index >= 0 && index < currentVertCount()) {
        vertices_[static_cast<size_t>(index)] = v;
    }
}

// Shared vertices are repeated per triangle: a quad with 4 vertices and 6 indices yields 6
// entries, and adding that stream back gives 6 vertices.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    for (std::uint32_t i : indices_) {
        out.push_back(vertices_[i]);
    }
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
}

}  // namespace engine
