#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"

namespace widgets {

// A flip-book of sprites on a UI image and/or a world sprite renderer. One pass through frameSprites lasts 播放时长 seconds,
// every frame the same share; the animator may loop, start by itself and call back on chosen
// frames and at the end of every pass. It does not advance itself: the scene's FrameController
// calls DoFrameAni from its fixed step, for every animator registered with it while active.
class FrameAnimator : public engine::Component {
public:
    // Editor range of 播放时长.
    static constexpr float kMinDuration = 0.0f;
    static constexpr float kMaxDuration = 10.0f;

    FrameAnimator() = default;
    FrameAnimator(const FrameAnimator& other);

    std::vector<std::shared_ptr<const engine::Sprite>> frameSprites;
    float 播放时长 = 1.0f;
    bool 循环播放 = false;
    engine::Ref<engine::SpriteRenderer> sp;
    engine::Ref<engine::Image> img;
    // Read-only in the editor: true while the animator does not advance.
    bool isStop = false;
    bool 自动播放 = false;

    // A non-looping animator starts again from the first frame; a looping one goes on.
    void Play();
    void Pause();
    // Held at the first frame; the sprite on show stays.
    void Stop();
    void OnComplete(std::function<void()> onComplete);
    // Replaces the callback of frame `index`; an empty callback silences it.
    void SetFrameEvent(int index, std::function<void()> callback);
    // One fixed step of play.
    void DoFrameAni();

    // Position, for callers and tests: the frame shown next and the time gathered towards it.
    int frameIndex() const { return frameIndex_; }
    float curFrameTime() const { return curFrameTime_; }

    // The editor's table of the fields: the range of 播放时长, isStop read-only.
    static std::vector<engine::FieldInfo> EditorFields();

    // Fields: frameSprites (list of sprite references, "Atlas/AniCoin:1"), 播放时长 (seconds,
    // held within 0..10), 循环播放, 自动播放, isStop, sp and img (references to objects with a
    // SpriteRenderer / an Image; each, when missing, that of the animator's own object).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSprite(const std::shared_ptr<const engine::Sprite>& sprite);

    float frameIntervals_ = 1.0f;
    int frameIndex_ = 0;
    float curFrameTime_ = 0.0f;
    std::function<void()> onComplete_;
    std::map<int, std::function<void()>> callbacks_;
};

}  // namespace widgets
