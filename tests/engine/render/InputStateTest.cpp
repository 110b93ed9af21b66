/*
 * Drives an InputState with hand-made events and checks what it reports between them. Ev builds an
 * event with just its type set; the tests fill in the fields they need, pass it to Apply, then
 * query keys, buttons, position, touches or focus. Events are reused by changing their type, so an
 * up event carries the same key, button or finger as its down event.
 */
#include <gtest/gtest.h>

#include "engine/render/Input.h"

namespace {

using engine::InputEvent;
using engine::InputState;
using engine::KeyCode;
using engine::MouseButton;
using T = InputEvent::Type;

InputEvent Ev(T type) {
    InputEvent e;
    e.type = type;
    return e;
}

TEST(InputStateTest, KeysAndButtonsFollowTheirEvents) {
    InputState s;
    auto k = Ev(T::KeyDown);
    k.key = KeyCode::Escape;
    s.Apply(k);
    auto m = Ev(T::MouseDown);
    m.button = static_cast<int>(MouseButton::Right);
    m.position = {3, 4};
    s.Apply(m);
    EXPECT_TRUE(s.IsKeyDown(KeyCode::Escape));
    EXPECT_FALSE(s.IsKeyDown(KeyCode::Space));
    EXPECT_TRUE(s.IsMouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(s.IsMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(s.mousePosition(), (engine::Vector2{3, 4}));
    k.type = T::KeyUp;
    s.Apply(k);
    m.type = T::MouseUp;
    s.Apply(m);
    EXPECT_FALSE(s.IsKeyDown(KeyCode::Escape));
    EXPECT_FALSE(s.IsMouseButtonDown(MouseButton::Right));
}

TEST(InputStateTest, TouchesAreTrackedById) {
    InputState s;
    auto f = Ev(T::FingerDown);
    f.fingerId = 7;
    f.position = {1, 1};
    s.Apply(f);
    // Only the id changes, so fingers 7 and 9 are both down at 1,1 and their position cannot tell
    // them apart.
    f.fingerId = 9;
    s.Apply(f);
    f.type = T::FingerMove;
    f.fingerId = 7;
    f.position = {5, 6};
    s.Apply(f);
    ASSERT_EQ(s.touches().size(), 2u);
    EXPECT_EQ(s.touches().at(7), (engine::Vector2{5, 6}));
    f.type = T::FingerUp;
    // The event still carries id 7 from the move, so finger 9 must stay.
    s.Apply(f);
    EXPECT_EQ(s.touches().count(7), 0u);
    EXPECT_EQ(s.touches().count(9), 1u);
}

// The up events of keys held while the window loses focus never arrive.
TEST(InputStateTest, LosingFocusReleasesEverything) {
    InputState s;
    auto k = Ev(T::KeyDown);
    k.key = KeyCode::A;
    s.Apply(k);
    auto m = Ev(T::MouseDown);
    s.Apply(m);
    auto f = Ev(T::FingerDown);
    s.Apply(f);
    s.Apply(Ev(T::FocusLost));
    EXPECT_FALSE(s.hasFocus());
    EXPECT_FALSE(s.IsKeyDown(KeyCode::A));
    EXPECT_FALSE(s.IsMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(s.touches().empty());
    s.Apply(Ev(T::FocusGained));
    EXPECT_TRUE(s.hasFocus());
}

}  // namespace
