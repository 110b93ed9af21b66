#pragma once

#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// Looks up the widgets a screen names by child path. A missing child or component is logged
// with the screen's name and the path, and gives null: a broken template shows up in the log
// instead of crashing the screen.
namespace screens {

template <class T>
T* FindWidget(const engine::Component& screen, std::string_view path) {
    engine::Transform* child = screen.transform()->Find(path);
    if (child == nullptr) {
        engine::Log::Error(screen.name() + ": no child \"" + std::string(path) + "\"");
        return nullptr;
    }
    T* found = child->gameObject()->GetComponent<T>();
    if (found == nullptr) {
        engine::Log::Error(screen.name() + ": the child \"" + std::string(path) +
                           "\" lacks the expected widget");
    }
    return found;
}

// Shows or hides the object of a widget; nothing for an empty reference.
template <class T>
void SetShown(const T* widget, bool shown) {
    if (widget != nullptr) {
        widget->gameObject()->SetActive(shown);
    }
}

}  // namespace screens
