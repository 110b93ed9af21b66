#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Gallery page "Carousel": counts the "OnModeChange" announcements of the card carousel on
// the page and shows the count.
class CarouselDemo : public engine::Component {
public:
    CarouselDemo() = default;
    CarouselDemo(const CarouselDemo& other);

    int modeChanges() const { return modeChanges_; }

    // Fields: label (ref to the Text that shows the count).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Before the carousel's first frame, which makes the first announcement.
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();

    engine::Ref<engine::Text> label_;
    int modeChanges_ = 0;
    std::uint64_t listener_ = 0;
};
