/*
 * Keeps a list of points and hands the whole list to the line renderer after each change made
 * through its methods. listPoint is the source of truth; code that edits it directly does not
 * update the line.
 */
#include "game/editor/LineControl.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/LineRenderer.h"

void LineControl::Reset() {
    listPoint.clear();
    ShowPoints();
}

void LineControl::AddPoint(engine::Vector3 point) {
    listPoint.push_back(point);
    ShowPoints();
}

engine::Status LineControl::RemovePoint() {
    if (listPoint.empty()) {
        return engine::Status::Failure("LineControl: there is no point to remove");
    }
    listPoint.pop_back();
    ShowPoints();
    return engine::Status::Ok();
}

// Without a renderer the points are still kept, and a later change sends them all.
void LineControl::ShowPoints() {
    if (engine::LineRenderer* renderer = line.get()) {
        renderer->SetPositions(listPoint);
    }
}

void LineControl::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "line", line);
    const auto points = fields.find("listPoint");
    if (points == fields.end()) {
        return;
    }
    // Points are gathered in a separate list and moved over only when every entry is valid, so one
    // bad entry leaves listPoint as it was. An empty array is valid and clears it.
    std::vector<engine::Vector3> read;
    bool usable = points->is_array();
    for (std::size_t i = 0; usable && i < points->size(); ++i) {
        engine::Vector3 point;
        usable = engine::TemplateContext::ToVector3((*points)[i], point);
        read.push_back(point);
    }
    if (!usable) {
        engine::Log::Error(ctx.sourceName() + ": LineControl.listPoint must be a list of [x, y, z] points");
        return;
    }
    listPoint = std::move(read);
}

void LineControl::RemapReferences(const engine::CloneMap& map) {
    map.Remap(line);
}
